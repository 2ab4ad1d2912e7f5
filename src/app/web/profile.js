// The application-data folder (/profile, the profile and the settings) is kept in the browser's
// IndexedDB: read back before the game starts, written after every save (the storage code calls
// Module.hordePersist), one copy in flight at a time.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/profile');
  FS.mount(IDBFS, {}, '/profile');
  addRunDependency('horde-profile');
  FS.syncfs(true, function (err) {
    if (err) console.warn('horde: the stored profile cannot be read (' + err + '): starting afresh');
    removeRunDependency('horde-profile');
  });
});

var hordePersisting = false;
var hordePersistAgain = false;
Module['hordePersisted'] = 0;
Module['hordePersist'] = function () {
  if (hordePersisting) {
    hordePersistAgain = true;
    return;
  }
  hordePersisting = true;
  FS.syncfs(false, function (err) {
    hordePersisting = false;
    if (err) console.warn('horde: the profile is not kept in the browser (' + err + ')');
    else Module['hordePersisted']++;
    if (hordePersistAgain) {
      hordePersistAgain = false;
      Module['hordePersist']();
    }
  });
};
// True once every save so far has reached IndexedDB.
Module['hordePersistIdle'] = function () {
  return !hordePersisting && !hordePersistAgain;
};
