// The page's side of the game: what the phone's Java side does (event log, addresses, sharing),
// the page's events the game hears (hidden, shown, resized, back), and the page's settings from
// config.json beside it (all optional; anything here is public, so it holds no secrets).
(function () {
  const config = { logUrl: '', logParams: '', storeUrl: '' };
  const ready = fetch('config.json', { cache: 'no-cache' })
    .then(function (r) { return r.ok ? r.json() : {}; })
    .catch(function () { return {}; })
    .then(function (loaded) { Object.assign(config, loaded || {}); });

  // Events before the program runs change nothing: it reads the page's state when it starts.
  function pageEvent(kind) {
    if (Module.calledRun && Module._threeboards_page_event) Module._threeboards_page_event(kind);
  }
  document.addEventListener('visibilitychange', function () { pageEvent(document.hidden ? 0 : 1); });
  addEventListener('pagehide', function () { pageEvent(0); });
  addEventListener('pageshow', function () { if (!document.hidden) pageEvent(1); });
  addEventListener('resize', function () { pageEvent(2); });
  addEventListener('orientationchange', function () { pageEvent(2); });
  // The phone's back gesture walks the page's history: one entry of ours is kept on top, and
  // each step back from it is the game's Back.
  history.pushState({ threeboards: true }, '');
  addEventListener('popstate', function () {
    history.pushState({ threeboards: true }, '');
    pageEvent(3);
  });

  function download(file) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  Module.bridge = {
    sendStatistics: function (name, payload) {
      // The page around the game may listen to its events (the page tests do).
      dispatchEvent(new CustomEvent('threeboards:event', { detail: { name: name, payload: payload } }));
      if (!config.logUrl) return 0;
      const body = new URLSearchParams({ name: name, data: payload, extra: config.logParams || '' });
      fetch(config.logUrl, { method: 'POST', body: body, mode: 'cors', keepalive: true })
        .catch(function (err) { console.warn('threeboards: event log not sent: ' + err); });
      return 1;
    },
    openUrl: function (url) {
      // 'noopener' would make window.open answer null even when the page opened; the new page is
      // cut off from this one by hand instead.
      const opened = window.open(url, '_blank');
      if (!opened) return 0;
      opened.opener = null;
      return 1;
    },
    appValue: function (key) {
      if (key === 'appname') return document.title;
      if (key === 'storeurl') return config.storeUrl || '';
      return '';
    },
    share: function (text, path) {
      let bytes;
      try { bytes = FS.readFile(path); } catch (err) { return 0; }
      // The game writes its share picture as a JPEG; the kind follows the file's name.
      const name = path.split('/').pop() || 'threeboards.jpg';
      const file = new File([bytes], name, { type: /\.png$/i.test(name) ? 'image/png' : 'image/jpeg' });
      if (navigator.canShare && navigator.canShare({ files: [file] })) {
        // A share refused (not the player's own cancel) still leaves the picture with the player.
        navigator.share({ files: [file], text: text }).catch(function (err) {
          if (err && err.name === 'AbortError') return;
          console.warn('threeboards: the picture was not shared (' + err + '); downloading it');
          download(file);
        });
        return 1;
      }
      download(file);
      return 1;
    },
    gameEnded: function () {},
    // A language's own pictures (lang-CODE.data and its file list, and their 2x twins when the
    // page uses the 2x set) written into the program's files; always resolves, once a language.
    fetchLanguage: function (code) {
      if (!languages[code]) {
        const sets = [['lang-' + code, '/res/lang/' + code + '/']];
        if ((window.threeboardsPackages || []).indexOf('x2.js') >= 0)
          sets.push(['lang-' + code + '-x2', '/x2/res/lang/' + code + '/']);
        languages[code] = Promise.all(sets.map(function (set) { return fetchFiles(set[0], set[1]); }))
          .catch(function (err) {
            delete languages[code];
            console.warn('threeboards: the pictures of language ' + code + ' were not fetched (' + err +
                         '); the English ones show');
          });
      }
      return languages[code];
    },
    ready: ready,
  };
  // The program starts once config.json is read (the cover asks for the store page address), or
  // without it when it has not come in 10 s.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Module.addRunDependency('config');
    let waiting = true;
    function start() {
      if (!waiting) return;
      waiting = false;
      Module.removeRunDependency('config');
    }
    ready.then(start);
    setTimeout(function () {
      if (waiting) console.warn('threeboards: config.json not read in 10 s; starting without it');
      start();
    }, 10000);
  });
  const languages = {};
  function fetched(response) {
    if (!response.ok) throw new Error(response.url + ': HTTP ' + response.status);
    return response;
  }
  // NAME.data and its list of files ({"files": [{"filename", "start", "end"}]}) into the folder
  // `under`; a list naming a file elsewhere or past the data's end is refused whole.
  function fetchFiles(name, under) {
    return Promise.all([
      fetch(name + '.json').then(fetched).then(function (r) { return r.json(); }),
      fetch(name + '.data').then(fetched).then(function (r) { return r.arrayBuffer(); }),
    ]).then(function (both) {
      const files = both[0].files;
      const bytes = new Uint8Array(both[1]);
      const wrong = files.find(function (file) {
        const inside = typeof file.filename === 'string' && file.filename.indexOf(under) === 0 &&
          file.filename.split('/').indexOf('..') < 0;
        return !inside || !(file.start >= 0 && file.start <= file.end && file.end <= bytes.length);
      });
      if (wrong) throw new Error(name + '.json lists ' + JSON.stringify(wrong));
      files.forEach(function (file) {
        FS.mkdirTree(file.filename.slice(0, file.filename.lastIndexOf('/')));
        FS.writeFile(file.filename, bytes.subarray(file.start, file.end));
      });
    });
  }
  // ?replay=ADDRESS: the replay file there is fetched into the program's files before it starts
  // (web/main.cpp plays it back from /tmp/replay; a file not fetched is refused there).
  const replayAddress = new URLSearchParams(location.search).get('replay');
  if (replayAddress) {
    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
      Module.addRunDependency('replay');
      fetch(replayAddress)
        .then(function (r) { if (!r.ok) throw new Error('HTTP ' + r.status); return r.arrayBuffer(); })
        .then(function (bytes) { FS.writeFile('/tmp/replay', new Uint8Array(bytes)); })
        .catch(function (err) { console.warn('threeboards: replay ' + replayAddress + ' not fetched: ' + err); })
        .finally(function () { Module.removeRunDependency('replay'); });
    });
  }
  // Full screen on request of the page's own button (browsers allow it only from a gesture).
  Module.toggleFullscreen = function () {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(function () {});
  };
})();
