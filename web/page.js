// The page around the game: the loading bar, the canvas's size, the
// message when WebGL 2 is missing (then the game is not loaded at all), the first gesture that starts the sound,
// full screen and pointer lock on the game's request, and the replay
// buttons. Everything else is the game's (dorvane.js).
(function() {
  'use strict';
  var canvas = document.getElementById('canvas');
  var overlay = document.getElementById('overlay');
  var status = document.getElementById('status');
  var fill = document.getElementById('fill');
  var params = new URLSearchParams(location.search);

  function fail(text) {
    status.textContent = text;
    overlay.classList.add('error');
    overlay.classList.remove('hidden');
  }

  // Without WebGL 2 the game cannot draw: say so instead of a black box.
  var probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    fail('This browser cannot run Dorvane: it needs WebGL 2. Try a current Firefox, Chrome, Edge or Safari, ' +
         'and check that hardware acceleration is on.');
    return;  // and the game is not even downloaded
  }

  // The drawing buffer follows the canvas's size on screen, in device
  // pixels, so the blit is sharp; the game letterboxes inside it.
  function fit() {
    var r = canvas.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(r.width * dpr)), h = Math.max(1, Math.round(r.height * dpr));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  // The browser starts sound only after a gesture: the first key or click.
  var wantFullscreen = null, wantLock = false;
  function gesture() {
    var ctx = Module['dorvaneAudioContext'];
    if (!ctx) {
      try {
        var AC = window.AudioContext || window.webkitAudioContext;
        ctx = Module['dorvaneAudioContext'] = new AC({latencyHint: 'interactive'});
      } catch (e) { ctx = null; }
    }
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (wantFullscreen !== null) {
      var on = wantFullscreen;
      wantFullscreen = null;
      if (on && !document.fullscreenElement) document.getElementById('frame').requestFullscreen().catch(function() {});
      if (!on && document.fullscreenElement) document.exitFullscreen().catch(function() {});
    }
    if (wantLock && document.pointerLockElement !== canvas && canvas.requestPointerLock) canvas.requestPointerLock();
  }
  window.addEventListener('keydown', gesture, true);
  window.addEventListener('mousedown', gesture, true);
  window.addEventListener('touchstart', gesture, true);
  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

  var replay = params.get('replay');
  var args = [];
  if (replay && /^[A-Za-z0-9_.-]+\.dvr$/.test(replay)) args = ['--replay', '/save/' + replay];

  // ?trace: the game reports its start-up milestones on the console (tests,
  // figures). window.dorvaneTestRefreshHz stands in for a display of that
  // refresh rate (tests of the frame pacing).
  var env = {};
  if (params.has('trace')) env.DORVANE_TRACE_STARTUP = '1';
  var hz = Number(window.dorvaneTestRefreshHz || 0);
  var requestFrame = hz > 0 ? function(f) { setTimeout(function() { f(performance.now()); }, 1000 / hz); } : null;

  window.Module = {
    canvas: canvas,
    arguments: args,
    dorvaneEnv: env,
    dorvaneRequestFrame: requestFrame,
    print: function(t) { console.log(t); },
    printErr: function(t) { console.warn(t); },
    setStatus: function(text) {
      // "Downloading data... (12/34)" from the data package's loader.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        status.textContent = 'Loading… ' + (Number(m[2]) / 1048576).toFixed(1) + ' MB';
      } else if (text) {
        status.textContent = text;
      }
    },
    monitorRunDependencies: function() {},
    onRuntimeInitialized: function() {
      overlay.classList.add('hidden');
      fit();
      canvas.focus();
    },
    onAbort: function(what) { fail('Dorvane stopped: ' + what); },
    dorvaneFailed: function() {
      fail('This browser could not start WebGL 2, which Dorvane needs.');
    },
    dorvaneEnded: function() {
      fail('Dorvane has closed. Reload the page to play again.');
    },
    dorvaneSetFullscreen: function(on) { wantFullscreen = on; },
    dorvanePointerLock: function(on) {
      wantLock = on;
      if (!on && document.pointerLockElement === canvas) document.exitPointerLock();
      if (on && navigator.userActivation && navigator.userActivation.isActive) gesture();
    },
  };
  fit();
  var script = document.createElement('script');
  script.src = 'dorvane.js';
  script.async = true;
  document.body.appendChild(script);

  // Replays: the last game's file to keep, or one of the player's to watch.
  document.getElementById('download').addEventListener('click', function() {
    var bytes;
    try { bytes = Module.FS.readFile('/save/last.dvr'); } catch (e) {
      alert('No replay yet: play a game first.');
      return;
    }
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    a.download = 'dorvane-last.dvr';
    document.body.appendChild(a);
    a.click();
    setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
  });
  document.getElementById('upload').addEventListener('change', function(e) {
    var file = e.target.files && e.target.files[0];
    if (!file) return;
    file.arrayBuffer().then(function(buffer) {
      Module.FS.writeFile('/save/watch.dvr', new Uint8Array(buffer));
      return Module.dorvaneSaveNow();
    }).then(function() {
      location.search = '?replay=watch.dvr';
    });
  });
})();
