// What the web backend asks of the page: the frame wait (an asynchronous
// import, unwound and resumed by ASYNCIFY), the canvas size, Web Audio,
// full screen and the page's title. The page (web/dorvane.js) may replace
// Module.dorvaneRequestFrame (tests drive 120 or 144 Hz displays with it).
mergeInto(LibraryManager.library, {
  dorvane_now_ms: function() {
    return performance.now();
  },

  // Resolves at the first animation frame at which `tick` (a time of
  // performance.now()) is due, less `marginMs`; always waits for one frame,
  // so the page can show what was drawn.
  dorvane_wait_frame__deps: ['$Asyncify'],
  dorvane_wait_frame: function(tick, marginMs) {
    return Asyncify.handleSleep(function(wakeUp) {
      var request = Module['dorvaneRequestFrame'] || function(f) { requestAnimationFrame(f); };
      var step = function() {
        if (performance.now() >= tick - marginMs) wakeUp();
        else request(step);
      };
      request(step);
    });
  },

  // Size of the canvas's drawing buffer (the page keeps it at the canvas's
  // size on screen, in device pixels).
  dorvane_canvas_size: function(w, h) {
    var c = Module['canvas'];
    HEAP32[w >> 2] = c ? c.width : 640;
    HEAP32[h >> 2] = c ? c.height : 480;
  },

  dorvane_set_title: function(utf8) {
    document.title = UTF8ToString(utf8);
  },

  // Mixed audio: `frames` stereo frames of interleaved float at 44100 Hz.
  // Queued on the page's AudioContext (started by the page at the first key
  // or click); at most 150 ms wait, and after the queue ran dry 40 ms of
  // silence go first, as on the desktop's audio device.
  dorvane_audio_submit: function(ptr, frames) {
    var ctx = Module['dorvaneAudioContext'];
    if (!ctx || ctx.state !== 'running' || frames <= 0) return;
    var rate = 44100;
    var now = ctx.currentTime;
    var a = Module['dorvaneAudioQueue'] || (Module['dorvaneAudioQueue'] = {next: 0});
    if (a.next < now) a.next = now + 0.04;
    var room = Math.floor((now + 0.15 - a.next) * rate);
    if (room <= 0) return;
    if (frames > room) frames = room;
    var buffer = ctx.createBuffer(2, frames, rate);
    var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    var base = ptr >> 2;
    for (var i = 0; i < frames; i++) {
      left[i] = HEAPF32[base + 2 * i];
      right[i] = HEAPF32[base + 2 * i + 1];
    }
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    source.start(a.next);
    a.next += frames / rate;
  },

  // Full screen needs a user gesture: the page asks for it at the next key
  // or click when the game wants it.
  dorvane_set_fullscreen: function(on) {
    if (Module['dorvaneSetFullscreen']) Module['dorvaneSetFullscreen'](!!on);
  },
  dorvane_is_fullscreen: function() {
    return document.fullscreenElement ? 1 : 0;
  },

  // Pointer lock follows the cursor: hidden, the mouse turns the view.
  dorvane_set_pointer_lock: function(on) {
    if (Module['dorvanePointerLock']) Module['dorvanePointerLock'](!!on);
  },

  // Frames presented and the game's busy time, for the tests and figures.
  dorvane_note_present: function(count, busyMs) {
    Module['dorvanePresents'] = count;
    Module['dorvaneBusyMs'] = busyMs;
  },
});
