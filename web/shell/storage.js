// The writable directory in the browser's storage: /data is IndexedDB through IDBFS, read back
// before the game starts, and written out after every save (coalesced: one sync at a time, one
// more after it when files changed meanwhile) and again when the page goes away. Storage the
// browser refuses (a private window, no quota) is told to the game once, and the game plays on.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const dir = '/data';
  FS.mkdir(dir);
  let syncing = false;
  let again = false;
  let due = false;
  let refused = false;
  function tellGame() {
    if (Module.calledRun) Module._threeboards_storage_refused();
    else (Module.postRun = Module.postRun || []).push(function () { Module._threeboards_storage_refused(); });
  }
  function refuse(err) {
    if (refused) return;
    refused = true;
    console.warn('threeboards: the browser refused its storage (' + err + '); this visit is not kept');
    tellGame();
  }
  // A file of ours that went away while the sync read it (a file system error, not the
  // browser's storage) only calls for another sync.
  function transient(err) { return err instanceof FS.ErrnoError; }
  function sync() {
    due = false;
    if (refused) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      Module.storageFlushes = (Module.storageFlushes || 0) + 1;
      if (err && !transient(err)) refuse(err);
      else if (err) again = true;
      if (again) { again = false; sync(); }
    });
  }
  // A save is a temporary file written, then renamed over the old one in the same frame: the sync
  // starts once the frame is over, so it never lists a file about to go.
  function flush() {
    if (due || refused) return;
    due = true;
    setTimeout(sync, 0);
  }
  Module.flushStorage = flush;
  Module.storageBusy = function () { return due || syncing || again; };
  // A file written or renamed under /data is a save (or a replay) to keep.
  const inData = function (path) { return typeof path === 'string' && path.indexOf(dir + '/') === 0; };
  const close = FS.close;
  FS.close = function (stream) {
    const wrote = stream && (stream.flags & 3) !== 0 && inData(stream.path);
    const result = close.apply(this, arguments);
    if (wrote) flush();
    return result;
  };
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    if (inData(to)) flush();
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function (path) {
    const result = unlink.apply(this, arguments);
    if (inData(path)) flush();
    return result;
  };
  // The page going away gets no later task: it syncs at once.
  addEventListener('pagehide', sync);
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (err) {
    refuse(err);
    return;
  }
  // Files the first read puts in /data are the storage's own: no sync runs until it is done.
  syncing = true;
  Module.addRunDependency('storage');
  FS.syncfs(true, function (err) {
    syncing = false;
    again = false;
    if (err) refuse(err);
    Module.removeRunDependency('storage');
  });
});
