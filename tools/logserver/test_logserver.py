"""Checks of the development log server: verification, time window, storage and listing."""

import hashlib
import json
import os
import struct
import sys
import tempfile
import threading
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import logserver  # noqa: E402

KEY = "dev-key"
NOW = 1_700_000_000


def body(when, name="ShopPush", payload="", extra="", key=KEY, params="&game=tb"):
    digest = hashlib.md5((key + str(when)).encode()).hexdigest()
    return "verifyKey=%s&action=%d,%s,%s,%s;&cached=false%s" % (digest, when, name, payload, extra, params)


class CheckRecordTest(unittest.TestCase):
    def test_result_codes(self):
        cases = [
            ("accepted", body(NOW), logserver.ACCEPTED),
            ("inside the window", body(NOW - 300), logserver.ACCEPTED),
            ("outside the window", body(NOW - 301), logserver.STALE),
            ("other key", body(NOW, key="wrong"), logserver.BAD_KEY),
            ("no verifyKey", "action=1,a,,;&cached=false", logserver.MALFORMED),
            ("record without ;", body(NOW).replace(";&cached", "&cached"), logserver.MALFORMED),
            ("too few fields", body(NOW).replace(",ShopPush,,", ",ShopPush"), logserver.MALFORMED),
            ("empty", "", logserver.MALFORMED),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(logserver.check_record(text, KEY, 300, NOW)[0], expected)

    def test_payload_with_commas_keeps_its_fields(self):
        code, record = logserver.check_record(body(NOW, "GameContinue", "gold_120_item_1_0,3", "x"), KEY, 300, NOW)
        self.assertEqual(code, logserver.ACCEPTED)
        self.assertEqual(record, {"time": NOW, "name": "GameContinue", "payload": "gold_120_item_1_0,3",
                                  "extra": "x", "params": "&game=tb"})


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.store_path = os.path.join(self.folder.name, "records.jsonl")
        self.server = logserver.make_server(0, KEY, 300, logserver.RecordStore(self.store_path), clock=lambda: NOW)
        self.thread = threading.Thread(target=self.server.serve_forever)
        self.thread.start()
        self.base = "http://127.0.0.1:%d" % self.server.server_address[1]

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()
        self.folder.cleanup()

    def post(self, text):
        request = urllib.request.Request(self.base + "/", data=text.encode(), method="POST")
        with urllib.request.urlopen(request, timeout=10) as response:
            self.assertEqual(response.status, 200)
            return struct.unpack(">I", response.read())[0]

    def test_stores_accepted_records_and_lists_them(self):
        self.assertEqual(self.post(body(NOW, "OpenGame", "gold_120_item_1_0_3")), 0)
        self.assertEqual(self.post(body(NOW, key="wrong")), 2)
        with urllib.request.urlopen(self.base + "/records", timeout=10) as response:
            listed = json.loads(response.read())
        self.assertEqual([r["name"] for r in listed], ["OpenGame"])
        self.assertEqual(logserver.read_records(self.store_path), listed)
        with open(self.store_path, encoding="utf-8") as stored:
            self.assertNotIn(KEY, stored.read())

    def test_listens_on_loopback_only(self):
        self.assertEqual(self.server.server_address[0], "127.0.0.1")


if __name__ == "__main__":
    unittest.main()
