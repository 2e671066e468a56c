// Runs before the program: the data folder /data lives in IndexedDB. The program starts once what was
// saved there is back; without IndexedDB (some private modes) it starts anyway and the page says once
// that nothing will be kept.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  var usable = typeof indexedDB !== 'undefined';
  if (usable) {
    try { FS.mount(IDBFS, {}, '/data'); } catch (e) { usable = false; }
  }
  if (!usable) { Module.vzStorage = 'none'; if (Module.vzStorageProblem) Module.vzStorageProblem('none'); return; }
  addRunDependency('vz-data');
  FS.syncfs(true, function (err) {
    Module.vzStorage = err ? 'none' : 'ok';
    if (err && Module.vzStorageProblem) Module.vzStorageProblem('none');
    removeRunDependency('vz-data');
  });
});

// Called by the program after each durable write; the copy starts once this frame is done, one at a time.
Module.vzPersist = function () {
  if (Module.vzStorage !== 'ok') return;
  if (Module.vzSyncing) { Module.vzSyncAgain = true; return; }
  Module.vzSyncing = true;
  var run = function () {
    setTimeout(function () {
      FS.syncfs(false, function (err) {
        if (err && Module.vzStorageProblem) Module.vzStorageProblem('failed');
        if (Module.vzSyncAgain) { Module.vzSyncAgain = false; run(); return; }
        Module.vzSyncing = false;
        Module.vzSynced = (Module.vzSynced || 0) + 1;
      });
    }, 0);
  };
  run();
};
