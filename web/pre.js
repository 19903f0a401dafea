// Runs inside dorvane.js before the game: /save is kept in IndexedDB.
// The game writes each file whole (a temporary file renamed over the old
// one); every such write schedules a copy of /save to IndexedDB, so the
// high scores, the settings and the replays survive a reload or a browser
// restart. Module.dorvaneSaved() resolves once the copies are done.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  // Development switches of the game (DORVANE_TRACE_STARTUP...), from the page.
  var env = Module['dorvaneEnv'] || {};
  Object.keys(env).forEach(function(k) { ENV[k] = String(env[k]); });
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('dorvane-save');
  FS.syncfs(true, function(err) {
    if (err) console.warn('dorvane: saved data could not be read: ' + err);
    removeRunDependency('dorvane-save');
  });

  var pending = null, running = false, again = false, waiters = [];
  function flush() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function(err) {
      running = false;
      if (err) console.warn('dorvane: saving failed: ' + err);
      if (again) { again = false; flush(); return; }
      var w = waiters; waiters = [];
      w.forEach(function(f) { f(); });
    });
  }
  function schedule() {
    if (pending) clearTimeout(pending);
    pending = setTimeout(function() { pending = null; flush(); }, 100);
  }
  function underSave(path) { return typeof path === 'string' && path.indexOf('/save/') === 0; }
  var rename = FS.rename, close = FS.close, unlink = FS.unlink;
  FS.rename = function(from, to) {
    var r = rename.apply(FS, arguments);
    if (underSave(to)) schedule();
    return r;
  };
  FS.close = function(stream) {
    var written = stream && underSave(stream.path) && (stream.flags & 3) !== 0;
    var r = close.apply(FS, arguments);
    if (written) schedule();
    return r;
  };
  FS.unlink = function(path) {
    var r = unlink.apply(FS, arguments);
    if (underSave(path)) schedule();
    return r;
  };
  Module['dorvaneSaved'] = function() {
    return new Promise(function(resolve) {
      if (!pending && !running) { resolve(); return; }
      waiters.push(resolve);
    });
  };
  Module['dorvaneSaveNow'] = function() { schedule(); return Module['dorvaneSaved'](); };
});
