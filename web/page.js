// The page around the game (runs before the game's own script, inside it).
//
// - The game's command line comes from the page's address, only from the options below,
//   each value checked: ?autoplay (the bot plays), scene=Customer1, seed=N, speed=N.
// - The data folder (preferences, photos, the log) is /salon in the page's file system,
//   kept in IndexedDB: read before the game starts, stored when the page is hidden or left,
//   every half minute while it plays, and as soon as a photo is saved.
// - Photos saved are offered as a download too.
// - The loading bar follows the assets' download; the full-screen button shows where the
//   browser can do full screen; sound starts on the first tap (browsers keep it off until
//   then).
// window.salonPage is what the browser test reads.
(function () {
  'use strict';

  var DATA_DIR = '/salon';
  var SAVE_EVERY_MS = 30000;
  var query = new URLSearchParams(window.location.search);

  function gameArguments() {
    var args = ['--data-dir', DATA_DIR];
    if (query.has('autoplay')) args.push('--autoplay');
    var checked = {
      scene: /^[A-Za-z][A-Za-z0-9_]{0,39}$/,
      seed: /^[0-9]{1,9}$/,
      speed: /^[0-9]{1,2}(\.[0-9]{1,3})?$/,
    };
    Object.keys(checked).forEach(function (name) {
      var value = query.get(name);
      if (value === null) return;
      if (checked[name].test(value)) args.push('--' + name, value);
      else console.warn('page: the address option ' + name + ' is not valid and is left out');
    });
    return args;
  }

  // --- what the test reads
  var page = {
    started: performance.now(),
    firstFrameMs: null,  // since the page began to load
    turns: 0,            // the game loop's turns (one per animation frame)
    saves: 0,            // data-folder stores that finished
    memoryBytes: function () {
      return typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : 0;
    },
    readFile: function (path) { return FS.readFile(path); },
    listFolder: function (path) { return FS.readdir(path); },
    save: saveData,
    photoSaved: offerPhoto,
    ended: null,  // the game's exit code once it has ended
    gameEnded: function (code) {
      page.ended = code;
      saveData();
      loading.classList.add('done');
      document.getElementById('ended').hidden = false;
    },
    firstFrameDrawn: function () {
      if (page.firstFrameMs !== null) return;
      page.firstFrameMs = performance.now();
      loaded();
    },
  };
  window.salonPage = page;
  Module['salonPage'] = page;

  // --- loading bar
  var loading = document.getElementById('loading');
  var fill = document.getElementById('loading-fill');
  var what = document.getElementById('loading-what');
  function showProgress(fraction, text) {
    if (fraction !== null) fill.style.width = Math.round(Math.min(1, fraction) * 100) + '%';
    if (text) what.textContent = text;
  }
  function loaded() {
    showProgress(1, '');
    loading.classList.add('done');
  }
  function failed(text) {
    loading.classList.remove('done');
    loading.classList.add('failed');
    showProgress(1, text);
  }

  // --- the game's module
  Module['canvas'] = document.getElementById('canvas');
  Module['arguments'] = gameArguments();
  Module['setStatus'] = function (text) {
    // "Downloading data... (123/4567)"
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) showProgress(Number(m[1]) / Number(m[2]), 'Loading pictures and sounds…');
    else if (text) showProgress(null, 'Starting…');
  };
  Module['print'] = function (text) {
    console.log(text);
  };
  Module['printErr'] = function (text) {
    console.log(text);
  };
  Module['onAbort'] = function (what) {
    failed('Something went wrong. Reload the page to play again.');
    console.error('page: the game stopped: ' + what);
  };
  Module['preRun'] = (Module['preRun'] || []).concat([mountData]);

  // --- the data folder in IndexedDB
  var dataReady = false;
  function mountData() {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('salon-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('page: the saved data folder could not be read: ' + err);
      dataReady = true;
      removeRunDependency('salon-data');
    });
  }

  var saving = null;
  var saveAgain = false;
  function saveData() {
    if (!dataReady) return Promise.resolve(false);
    if (saving) {
      saveAgain = true;
      return saving;
    }
    saving = new Promise(function (resolve) {
      FS.syncfs(false, function (err) {
        if (err) console.warn('page: the data folder could not be stored: ' + err);
        else page.saves++;
        resolve(!err);
      });
    }).then(function (ok) {
      saving = null;
      if (saveAgain) {
        saveAgain = false;
        return saveData();
      }
      return ok;
    });
    return saving;
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saveData();
    quietWhileHidden();
  });
  window.addEventListener('pagehide', saveData);
  window.setInterval(saveData, SAVE_EVERY_MS);

  // --- photos offered as a download
  var photoBox = document.getElementById('photo');
  var photoLink = document.getElementById('photo-link');
  var photoUrl = null;
  var photoTimer = null;
  function hidePhoto() {
    photoBox.hidden = true;
    if (photoUrl) URL.revokeObjectURL(photoUrl);
    photoUrl = null;
  }
  function offerPhoto(path) {
    saveData();
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      console.warn('page: the saved photo ' + path + ' cannot be read');
      return;
    }
    hidePhoto();
    photoUrl = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    photoLink.href = photoUrl;
    photoLink.download = path.split('/').pop();
    photoBox.hidden = false;
    window.clearTimeout(photoTimer);
    photoTimer = window.setTimeout(hidePhoto, 12000);
  }
  photoLink.addEventListener('click', function () {
    window.setTimeout(hidePhoto, 1000);  // (after the browser has the file)
  });
  document.getElementById('photo-close').addEventListener('click', hidePhoto);

  document.getElementById('play-again').addEventListener('click', function () {
    saveData().then(function () { window.location.reload(); });
  });

  // --- full screen
  var fullscreenButton = document.getElementById('fullscreen');
  var root = document.documentElement;
  var canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen) &&
                      (document.fullscreenEnabled || document.webkitFullscreenEnabled);
  function inFullscreen() {
    return !!(document.fullscreenElement || document.webkitFullscreenElement);
  }
  function showFullscreenButton() {
    fullscreenButton.hidden = !canFullscreen || inFullscreen();
  }
  fullscreenButton.addEventListener('click', function () {
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    var asked = ask.call(root, { navigationUI: 'hide' });
    if (asked && asked.catch) asked.catch(function () {});
  });
  document.addEventListener('fullscreenchange', showFullscreenButton);
  document.addEventListener('webkitfullscreenchange', showFullscreenButton);
  showFullscreenButton();

  // --- sound on the first tap
  function startSound() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
    if (!context || context.state === 'running') {
      ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
        document.removeEventListener(type, startSound, true);
      });
    }
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    document.addEventListener(type, startSound, true);
  });
  // A hidden page's game stands still (no animation frames): its sound stops too, and goes on
  // when the page is back.
  var quietened = false;
  function quietWhileHidden() {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context) return;
    if (document.visibilityState === 'hidden' && context.state === 'running') {
      quietened = true;
      context.suspend();
    } else if (document.visibilityState !== 'hidden' && quietened) {
      quietened = false;
      context.resume();
    }
  }
  page.soundState = function () {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    return context ? context.state : 'none';
  };

  // --- no scrolling, zooming or selecting
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('selectstart', function (e) { e.preventDefault(); });
})();
