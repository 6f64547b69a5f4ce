// The page's side of the browser's platform layer (sdl_web.cpp): the
// canvas's WebGL context, the listeners that feed the program's event
// queue, the wait for the next animation frame, and Web Audio.
mergeInto(LibraryManager.library, {
  $WebPage: {
    listening: [],  // [target, type, listener] to let go of at the end
    lost: 0,        // the context is lost: no frame until it is back
    renewed: 0,     // the context came back since the program last asked
    audio: null,    // {context, channels, frames, rate, buffer, playing, next, sources}

    listen: function(target, type, listener) {
      target.addEventListener(type, listener);
      WebPage.listening.push([target, type, listener]);
    },

    // A page may start sound only after the player has done something in
    // it: the first key or button starts the device the program opened.
    startSound: function() {
      var audio = WebPage.audio;
      if (audio && audio.context.state == 'suspended') audio.context.resume();
    },

    // Sound mixed ahead of the player's ear, enough to cover a frame that
    // comes late: in blocks of four of the program's buffers (46 ms at the
    // game's 512 frames and 44100 Hz), each handed to Web Audio as a source
    // of its own, to start where the last one ends. Two blocks ahead: about
    // as far as a block of single buffers would reach, with a quarter of the
    // page's work.
    mix: function() {
      var audio = WebPage.audio;
      if (!audio || !audio.playing) return;
      var context = audio.context;
      var now = context.currentTime;
      var frames = 4 * audio.frames;
      var length = frames / audio.rate;
      if (audio.next < now) audio.next = now + 0.01;
      while (audio.next < now + 2 * length) {
        var buffer = context.createBuffer(audio.channels, frames, audio.rate);
        for (var done = 0; done < frames; done += audio.frames) {
          _WebMixAudio();
          for (var c = 0; c < audio.channels; c++) {
            var samples = buffer.getChannelData(c);
            for (var i = 0, at = (audio.buffer >> 1) + c; i < audio.frames; i++, at += audio.channels)
              samples[done + i] = HEAP16[at] / 32768;
          }
        }
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.onended = function() { audio.sources.shift(); };
        source.start(audio.next);
        audio.sources.push(source);
        audio.next += length;
      }
    },
  },

  // The canvas's WebGL context, with the attributes the page asks for when
  // it checks for WebGL, so that the page's context is this one; and the
  // page's events from now on. 0: no WebGL.
  web_open_canvas__deps: ['$WebPage', '$GL'],
  web_open_canvas: function() {
    var canvas = Module['canvas'];
    var attributes = {alpha: false, depth: true, stencil: false, antialias: false};
    var context = canvas && canvas.getContext('webgl', attributes);
    if (!context) return 0;
    attributes.majorVersion = 1;
    GL.makeContextCurrent(GL.registerContext(context, attributes));

    // Keys anywhere in the page; the page does not scroll for the game's.
    function key(down) {
      return function(e) {
        WebPage.startSound();
        if (_WebKey(e.repeat ? 2 : down, e.keyCode)) e.preventDefault();
      };
    }
    WebPage.listen(window, 'keydown', key(1));
    WebPage.listen(window, 'keyup', key(0));
    WebPage.listen(window, 'blur', function() { _WebBlur(); });
    // The mouse on the canvas, in the game's units whatever size the page
    // gives the canvas.
    function mouse(down) {
      return function(e) {
        if (down >= 0) WebPage.startSound();
        var box = canvas.getBoundingClientRect();
        _WebMouse(down < 0 ? -1 : e.button, down, (e.clientX - box.left) * canvas.width / box.width | 0,
                  (e.clientY - box.top) * canvas.height / box.height | 0);
      };
    }
    WebPage.listen(canvas, 'mousedown', mouse(1));
    WebPage.listen(canvas, 'mouseup', mouse(0));
    WebPage.listen(canvas, 'mousemove', mouse(-1));
    // Without preventDefault the browser never gives the context back.
    WebPage.listen(canvas, 'webglcontextlost', function(e) {
      e.preventDefault();
      WebPage.lost = 1;
    });
    WebPage.listen(canvas, 'webglcontextrestored', function() {
      WebPage.lost = 0;
      WebPage.renewed = 1;
    });
    return 1;
  },

  // Back to the browser until its next animation frame in which the canvas
  // has a context; the sound is mixed ahead meanwhile. While events wait in
  // the program's queue, only for the browser's turn (a message to itself:
  // its input and timers run, and it may show the frame): the game takes
  // one event a frame, and would otherwise take one a display frame where
  // the desktop game, not tied to the display, takes them as fast as the
  // player can give them.
  // The program runs on from the browser's callback as the runtime's own
  // callbacks do (callUserCallback): its exit, which unwinds by throwing,
  // ends there instead of reaching the page as an error.
  web_next_frame__deps: ['$WebPage', '$Asyncify', '$callUserCallback'],
  web_next_frame: function(eventsWaiting) {
    return Asyncify.handleSleep(function(wakeUp) {
      function frame() {
        WebPage.mix();
        if (WebPage.lost) requestAnimationFrame(frame);
        else callUserCallback(wakeUp);
      }
      if (eventsWaiting && !WebPage.lost) {
        var channel = new MessageChannel();
        channel.port1.onmessage = frame;
        channel.port2.postMessage(0);
      } else {
        requestAnimationFrame(frame);
      }
    });
  },

  web_context_renewed__deps: ['$WebPage'],
  web_context_renewed: function() {
    var renewed = WebPage.renewed;
    WebPage.renewed = 0;
    return renewed;
  },

  // The program has ended: the page tells whoever listens on the canvas.
  web_end__deps: ['$WebPage'],
  web_end: function() {
    WebPage.listening.forEach(function(l) { l[0].removeEventListener(l[1], l[2]); });
    WebPage.listening = [];
    var canvas = Module['canvas'];
    if (canvas) canvas.dispatchEvent(new Event('gameend'));
  },

  web_open_audio__deps: ['$WebPage'],
  web_open_audio: function(rate, channels, frames, buffer) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    WebPage.audio = {context: new Context(), channels: channels, frames: frames, rate: rate, buffer: buffer,
                     playing: 0, next: 0, sources: []};
    return 1;
  },

  web_play_audio__deps: ['$WebPage'],
  web_play_audio: function(playing) {
    WebPage.audio.playing = playing;
  },

  // Every buffer handed over stops at once, and the device goes.
  web_close_audio__deps: ['$WebPage'],
  web_close_audio: function() {
    var audio = WebPage.audio;
    audio.sources.forEach(function(source) { source.stop(); });
    audio.context.close();
    WebPage.audio = null;
  },
});
