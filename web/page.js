// The page around the game (runs before the game's own script, inside it).
//
// - The game's command line comes from the page's address, only from the options below,
//   each value checked: ?autoplay (the bot plays), scene=Customer1, seed=N, speed=N.
// - The data folder (preferences, photos, the log) is /salon in the page's file system,
//   kept in IndexedDB: read before the game starts, stored when the page is hidden or left,
//   every half minute while it plays, and as soon as a photo is saved.
// - Photos saved are offered as a download too.
// - The assets come in packages (packages.json, written by the build): "common" (what the
//   screens around the levels need) before the game starts, with the level's own when the
//   address opens one; the game asks for a level's as it is about to open it (its loading
//   bar shows meanwhile), and the rest come one by one in the background once the first
//   frame is up. A package that does not come is named on the page and in the log, with a
//   way to try again (and, once the game runs, to go back to the level map).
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
      window.setTimeout(prefetchNext, 0);
    },
    // The packages fetched so far: { name, startMs, endMs, bytes, ok } in the order asked.
    fetches: [],
    // What the game asks (app/web/scene_packages.cpp).
    sceneFilesState: sceneFilesState,
    packagesWritten: function () { return packs.written; },
    takeRequest: function () {
      var r = packs.request;
      packs.request = '';
      return r;
    },
    // Opens a level through the game's loading screen, as the level map does.
    openLevel: function (name) { packs.request = name; },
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
    if (text && !packs.waitingScene) showProgress(null, 'Starting…');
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
  // The game's log goes to the browser's console too (the page's terminal).
  function echoLog() { ENV['SALON_LOG_STDERR'] = '1'; }
  Module['preRun'] = (Module['preRun'] || []).concat([echoLog, mountData, fetchFirstPackages]);

  // --- the assets, in packages
  var ASSET_DIR = '/assets';
  var packs = {
    manifest: null,
    state: {},         // name: 'coming' | 'in' | 'failed'
    written: 0,        // packages written into the file system
    queue: [],         // names to fetch, first first
    busy: false,       // a fetch is on its way
    request: '',       // what the page asks of the game ('back', or a level's name)
    waitingScene: '',  // the scene the game waits for ('' when it does not)
    progress: {},      // name: bytes come so far
  };
  var buttons = document.getElementById('loading-buttons');
  var backButton = document.getElementById('back');

  function packagesOf(scene) {
    var scenes = packs.manifest ? packs.manifest.scenes : {};
    return Object.prototype.hasOwnProperty.call(scenes, scene) ? scenes[scene] : [];
  }
  function sizeOf(names) {
    return names.reduce(function (sum, n) { return sum + packs.manifest.packages[n].bytes; }, 0);
  }
  function cameOf(names) {
    return names.reduce(function (sum, n) {
      return sum + (packs.state[n] === 'in' ? packs.manifest.packages[n].bytes
                                             : packs.progress[n] || 0);
    }, 0);
  }

  // Fetches one package and writes its files below /assets.
  function fetchPackage(name) {
    var info = packs.manifest.packages[name];
    var record = { name: name, startMs: Math.round(performance.now()), endMs: null,
                   bytes: info.bytes, ok: false };
    page.fetches.push(record);
    packs.state[name] = 'coming';
    packs.progress[name] = 0;
    return fetch(info.file).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      var got = 0;
      function read() {
        return reader.read().then(function (part) {
          if (part.done) {
            var all = new Uint8Array(got);
            var at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(part.value);
          got += part.value.length;
          packs.progress[name] = got;
          showWaitProgress();
          return read();
        });
      }
      return read();
    }).then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      if (bytes.length !== info.bytes)
        throw new Error(bytes.length + ' bytes came of ' + info.bytes);
      info.files.forEach(function (f) {
        var path = ASSET_DIR + '/' + f[0];
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes.subarray(f[1], f[1] + f[2]), { canOwn: false });
      });
      packs.state[name] = 'in';
      packs.written++;
      record.ok = true;
      record.endMs = Math.round(performance.now());
      console.log('page: the package ' + name + ' is in (' + info.bytes + ' bytes, ' +
                  (record.endMs - record.startMs) + ' ms)');
    }).catch(function (e) {
      packs.state[name] = 'failed';
      record.endMs = Math.round(performance.now());
      console.error('page: the package ' + name + ' (' + info.file + ') could not be fetched: ' +
                    e.message);
      throw e;
    });
  }

  function showButtons(withBack) {
    buttons.hidden = false;
    backButton.hidden = !withBack;
  }
  function hideButtons() { buttons.hidden = true; }

  // Before the game starts: the manifest, then "common" and the packages of the scene the
  // address opens.
  function fetchFirstPackages() {
    addRunDependency('salon-assets');
    var scene = query.get('scene');
    function attempt() {
      hideButtons();
      loading.classList.remove('failed');
      showProgress(0, 'Loading pictures and sounds…');
      var manifest = packs.manifest ? Promise.resolve(packs.manifest)
        : fetch('packages.json', { cache: 'no-cache' }).then(function (r) {
          if (!r.ok) throw new Error('packages.json: HTTP ' + r.status);
          return r.json();
        });
      manifest.then(function (m) {
        packs.manifest = m;
        var first = ['common'].concat(scene ? packagesOf(scene) : []);
        packs.firstPackages = first;
        return first.reduce(function (done, name) {
          return done.then(function () {
            return packs.state[name] === 'in' ? null : fetchPackage(name);
          });
        }, Promise.resolve());
      }).then(function () {
        packs.firstPackages = null;
        removeRunDependency('salon-assets');
      }).catch(function (e) {
        console.error('page: the game\'s files could not be fetched: ' + e.message);
        failed('The game\'s pictures did not come. Check the connection and try again.');
        showButtons(false);
        packs.retry = attempt;
      });
    }
    attempt();
  }

  // Fetches what is queued, one package at a time.
  function fetchQueued() {
    if (packs.busy || !packs.manifest) return;
    while (packs.queue.length && packs.state[packs.queue[0]] === 'in') packs.queue.shift();
    if (!packs.queue.length) return;
    var name = packs.queue.shift();
    packs.busy = true;
    fetchPackage(name).catch(function () {}).then(function () {
      packs.busy = false;
      showWaitProgress();
      fetchQueued();
    });
  }
  // Once the first frame is up: every package not in yet, in the manifest's order.
  function prefetchNext() {
    if (!packs.manifest) return;
    Object.keys(packs.manifest.packages).forEach(function (name) {
      if (!packs.state[name] && packs.queue.indexOf(name) < 0) packs.queue.push(name);
    });
    fetchQueued();
  }

  function showWaitProgress() {
    if (packs.firstPackages) {
      showProgress(cameOf(packs.firstPackages) / Math.max(1, sizeOf(packs.firstPackages)), null);
      return;
    }
    if (!packs.waitingScene) return;
    var names = packagesOf(packs.waitingScene);
    showProgress(cameOf(names) / Math.max(1, sizeOf(names)), null);
  }

  // 1: the scene's packages are in; 0: they are coming (first in line now); -1: one did not
  // come (the page offers to try again or go back).
  function sceneFilesState(scene) {
    var names = packagesOf(scene);
    var missing = names.filter(function (n) { return packs.state[n] !== 'in'; });
    if (!missing.length) {
      if (packs.waitingScene) {
        packs.waitingScene = '';
        hideButtons();
        loaded();
        loading.classList.remove('waiting');
      }
      return 1;
    }
    var failedOne = missing.some(function (n) { return packs.state[n] === 'failed'; });
    if (packs.waitingScene !== scene) {
      packs.waitingScene = scene;
      loading.classList.remove('done', 'failed');
      loading.classList.add('waiting');
      hideButtons();
      showProgress(0, 'Getting the next salon ready…');
      // A package that failed in the background is tried again once it is needed.
      missing.forEach(function (n) { if (packs.state[n] === 'failed') delete packs.state[n]; });
      failedOne = false;
    }
    if (failedOne) {
      if (buttons.hidden) {
        failed('The pictures for this salon did not come. Check the connection.');
        showButtons(true);
      }
      return -1;
    }
    var ahead = missing.filter(function (n) { return packs.state[n] !== 'coming'; });
    packs.queue = ahead.concat(packs.queue.filter(function (n) { return ahead.indexOf(n) < 0; }));
    fetchQueued();
    showWaitProgress();
    return 0;
  }

  document.getElementById('retry').addEventListener('click', function () {
    if (packs.retry) {  // before the game runs
      var again = packs.retry;
      packs.retry = null;
      again();
      return;
    }
    var names = packagesOf(packs.waitingScene);
    names.forEach(function (n) { if (packs.state[n] === 'failed') delete packs.state[n]; });
    hideButtons();
    loading.classList.remove('failed');
    showProgress(0, 'Getting the next salon ready…');
  });
  backButton.addEventListener('click', function () {
    packs.request = 'back';
    hideButtons();
  });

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
