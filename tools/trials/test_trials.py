"""Checks of the trial tools' judgements: a blind judge would let a broken save or a leak pass."""

import base64
import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bad_input  # noqa: E402
import save_kills  # noqa: E402
import soak  # noqa: E402
import trialkit  # noqa: E402

DEFAULTS = "4:1;5:1;201:1;301:1;302:1;303:1;304:1;"


def encoded(text, nul=True):
    return base64.b64encode(text.encode() + (b"\0" if nul else b""))


class StrictDecodeTest(unittest.TestCase):
    def test_accepts_only_a_well_formed_save(self):
        good = "0:30;" + DEFAULTS
        self.assertEqual(trialkit.strict_decode(encoded(good)), good)
        broken = [
            ("not Base64", b"!!!!"),
            ("a trailing newline", encoded(good) + b"\n"),
            ("no NUL", encoded(good, nul=False)),
            ("a NUL inside", base64.b64encode(b"0:30;\0" + DEFAULTS.encode() + b"\0")),
            ("keys out of order", encoded("5:1;4:1;201:1;301:1;302:1;303:1;304:1;")),
            ("a key twice", encoded("0:1;0:2;" + DEFAULTS)),
            ("an entry without its ;", encoded(DEFAULTS + "7:1")),
            ("a default missing", encoded("4:1;5:1;201:1;")),
            ("an empty value", encoded("0:;" + DEFAULTS)),
        ]
        for name, data in broken:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    trialkit.strict_decode(data)


TRACE = """mkdir("/d", 0755) = -1 EEXIST (File exists)
mkdir("/d", 0755) = -1 EEXIST (File exists)
openat(AT_FDCWD</w>, "/d/savedata.tmp", O_WRONLY|O_CREAT|O_TRUNC|O_CLOEXEC, 0644) = 12</d/savedata.tmp>
write(12</d/savedata.tmp>, "MToxOzM6MDs0OjE7NToxOzY6MTsyMDE6"..., 68) = 68
fsync(12</d/savedata.tmp>) = 0
close(12</d/savedata.tmp>) = 0
rename("/d/savedata.tmp", "/d/savedata") = 0
openat(AT_FDCWD</w>, "/d", O_RDONLY|O_CLOEXEC|O_DIRECTORY) = 12</d>
fsync(12</d>) = 0
close(12</d>) = 0
--- SIGSEGV {si_signo=SIGSEGV, si_code=SEGV_MAPERR, si_addr=NULL} ---
mkdir("/d", 0755) = -1 EEXIST (File exists)
unlink("/d/savedata.tmp") = -1 ENOENT (No such file or directory)
openat(AT_FDCWD</w>, "/d/savedata.tmp", O_WRONLY|O_CREAT|O_EXCL|O_NOFOLLOW|O_CLOEXEC, 0644) = 12</d/savedata.tmp>
write(12</d/savedata.tmp>, "MTo0OzM6MDs0OjE7NToxOzY6MTsyMDE6"..., 68) = 68
fsync(12</d/savedata.tmp>) = 0
close(12</d/savedata.tmp>) = 0
rename("/d/savedata.tmp", "/d/savedata") = 0
openat(AT_FDCWD</w>, "/d", O_RDONLY|O_CLOEXEC|O_DIRECTORY) = 12</d>
fsync(12</d>) = 0
close(12</d>) = 0
"""


class SaveCallsTest(unittest.TestCase):
    def test_each_call_of_the_chosen_save_with_its_count_in_the_trace(self):
        calls = [(name, count) for name, count, _line in save_kills.save_calls(TRACE, 2)]
        self.assertEqual(calls, [("mkdir", 3), ("unlink", 1), ("openat", 3), ("write", 2), ("fsync", 3), ("close", 3),
                                 ("rename", 2), ("openat", 4), ("fsync", 4), ("close", 4)])
        self.assertEqual(save_kills.save_calls(TRACE, 3), [])
        picked = save_kills.pick_calls(save_kills.save_calls(TRACE, 2), "rename,fsync:2,write,close:9")
        self.assertEqual([(name, count) for name, count, _line in picked], [("write", 2), ("rename", 2), ("fsync", 4)])


class TrendTest(unittest.TestCase):
    def test_a_count_trends_up_only_when_the_later_half_is_above_the_earlier(self):
        cases = [
            ("steady", [126, 126, 126, 126, 126, 126], False),
            ("noise", [126, 130, 124, 131, 126, 129], False),
            ("a cache that fills and stays", [25, 33, 42, 42, 42, 42], False),
            ("one more every game", [100, 101, 102, 103, 104, 105], True),
            ("too few to say", [1, 2, 3], False),
        ]
        for name, series, expected in cases:
            with self.subTest(name):
                self.assertEqual(soak.rising(series), expected)


GAME_LOG = """INFO autoplay: playing 1 game(s) with seed 3
INFO autoplay: live at game 1 start: nodes 136 textures 25 bodies 58 sounds 1 rss-kib %d
INFO autoplay: frame 214, throw 1 (score 0, 60 s left): ball at panel 2: lift (450.7, 903.3), aimed (432.0, 900.0), clean
INFO autoplay: game 1 over with 107 points at frame 7066
"""
FRAMES = "frames 7242\np50-ms 0.950\np99-ms 3.346\nmax-ms 16.963\nover-16.7ms 2\n"


class LocaleJudgeTest(unittest.TestCase):
    """A locale row passes only when its game is the C locale's, whatever the run's own times."""

    def game(self, log=GAME_LOG % 104740, frames=FRAMES, save=b"MToxOw==", events="100 GameOver score_107\n"):
        base = tempfile.mkdtemp(prefix="threeboards-judge-")
        self.addCleanup(shutil.rmtree, base)
        ctx = bad_input.Context(base, base)
        os.makedirs(os.path.join(ctx.data, "replays"))
        for path, data in ((ctx.log, log), (os.path.join(base, "frames.txt"), frames),
                           (os.path.join(ctx.data, "events.log"), events)):
            with open(path, "w") as handle:
                handle.write(data)
        for path, data in ((ctx.save_path(), save), (os.path.join(ctx.data, "replays", "last.replay"), b"TBR1")):
            with open(path, "wb") as handle:
                handle.write(data)
        return ctx

    def test_only_the_c_locales_game_passes(self):
        control = bad_input.game_record(self.game())

        class Runs:
            def control(self, *_):
                return None, control

        cases = [
            ("the same game (other memory figures and times)", {"log": GAME_LOG % 99, "events": "7 GameOver score_107\n"},
             None),
            ("a comma in a throw line", {"log": GAME_LOG.replace("450.7", "450,7") % 1}, "log lines differ"),
            ("a broken sprite sheet", {"log": "ERROR render: sprite sheet 'gametex.plist' is broken\n" + GAME_LOG % 1},
             "log lines differ"),
            ("a game cut off", {"log": GAME_LOG.splitlines(True)[0]}, "log lines differ"),
            ("another save", {"save": b"MToyOw=="}, "save"),
            ("another event", {"events": "100 GameOver score_0\n"}, "events differ"),
            ("frame stats with a comma", {"frames": FRAMES.replace("0.950", "0,950")}, "frame stats"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                ctx = self.game(**changes)
                ctx.case, ctx.tree, ctx.args, ctx.locale_runs = None, "tree", None, Runs()
                problem = bad_input.same_game_as_in_c(ctx)
                if expected is None:
                    self.assertIsNone(problem)
                else:
                    self.assertIn(expected, problem or "")


if __name__ == "__main__":
    unittest.main()
