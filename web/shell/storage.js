// The writable directory in the browser's storage: /data is IndexedDB through IDBFS, read back
// before the game starts, and written out after every save (coalesced: one sync at a time, one
// more after it when files changed meanwhile) and again when the page goes away.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const dir = '/data';
  FS.mkdir(dir);
  let syncing = false;
  let again = false;
  let refused = false;
  function refuse(err) {
    if (refused) return;
    refused = true;
    console.warn('threeboards: the browser refused its storage (' + err + '); this visit is not kept');
    if (Module.onStorageRefused) Module.onStorageRefused(String(err));
  }
  function flush() {
    if (refused) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) refuse(err);
      Module.storageFlushes = (Module.storageFlushes || 0) + 1;
      if (again) { again = false; flush(); }
    });
  }
  Module.flushStorage = flush;
  Module.storageBusy = function () { return syncing || again; };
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
  addEventListener('pagehide', flush);
  try {
    FS.mount(IDBFS, {}, dir);
  } catch (err) {
    refuse(err);
    return;
  }
  Module.addRunDependency('storage');
  FS.syncfs(true, function (err) {
    if (err) refuse(err);
    Module.removeRunDependency('storage');
  });
});
