// The page around the game: its arguments from the address, the player's
// data kept in the browser (IndexedDB) under the data directory, one tab at a
// time on that data, and the page's visibility as the app's foreground.
'use strict';
(function () {
  const status = document.getElementById('status');
  const say = (text) => { status.textContent = text; status.style.display = text ? 'flex' : 'none'; };

  // ?bot=1&levels=N&seed=S lets the bot play, as `play --bot` does.
  const params = new URLSearchParams(location.search);
  const args = ['play'];
  if (params.get('bot') === '1') {
    args.push('--bot');
    if (params.get('levels')) args.push('--levels', params.get('levels'));
    if (params.get('seed')) args.push('--seed', params.get('seed'));
  }
  // ?config=ADDRESS: the remote configuration from there (fetched by the
  // page, so from its own server or one that allows it).
  if (params.get('config')) args.push('--config', params.get('config'));
  args.push('--window', `${Math.round(innerWidth)}x${Math.round(innerHeight)}`);

  // Where the player's store lives: the browser's persistent storage.
  const persistent = '/persistent';

  function start() {
    if (!self.crossOriginIsolated) {
      say('Knockabout needs a page served with the cross-origin isolation headers ' +
          '(Cross-Origin-Opener-Policy: same-origin, Cross-Origin-Embedder-Policy: require-corp).');
      return;
    }
    window.Module = {
      canvas: document.getElementById('canvas'),
      arguments: args,
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      preRun: [function () {
        ENV.XDG_DATA_HOME = persistent;
        // ?guide=1: the bot only shows where to tap (knockaboutTakeTap).
        if (params.get('guide') === '1') ENV.KA_WEB_GUIDE = '1';
        ENV.KA_UI_FONT = '/knockabout/ui-font.ttf';
        FS.mkdir(persistent);
        FS.mount(IDBFS, {}, persistent);
        addRunDependency('knockabout-data');
        FS.syncfs(true, (err) => {
          if (err) console.error('knockabout: cannot read the data kept in the browser: ' + err);
          removeRunDependency('knockabout-data');
        });
      }],
      onRuntimeInitialized: () => {
        say('');
        window.knockaboutStarted = performance.now();
      },
      kaOnExit: (code) => { window.knockaboutExitCode = code; },
    };
    // Where a guided run would have a player tap next, in the page's CSS
    // pixels, once; null when it offers nothing new.
    window.knockaboutTakeTap = () => {
      if (!Module.calledRun) return null;
      const p = Module._malloc(8);
      const offered = Module._ka_web_take_tap(p);
      const x = HEAPF32[p >> 2], y = HEAPF32[(p >> 2) + 1];
      Module._free(p);
      if (!offered) return null;
      const c = Module.canvas, r = c.getBoundingClientRect();
      return { x: r.left + x * r.width / c.width, y: r.top + (c.height - y) * r.height / c.height };
    };
    const hidden = () => { if (Module.calledRun) Module._ka_web_page_hidden(); };
    document.addEventListener('visibilitychange', () => {
      if (!Module.calledRun) return;
      if (document.visibilityState === 'hidden') hidden(); else Module._ka_web_page_shown();
    });
    addEventListener('pagehide', hidden);
    const script = document.createElement('script');
    script.src = 'knockabout.js';
    document.body.appendChild(script);
  }

  // One tab at a time plays on the data, as one process at a time on the
  // desktop: the lock is held for the tab's life.
  if (navigator.locks) {
    navigator.locks.request('knockabout-data', { ifAvailable: true }, (lock) => {
      if (!lock) {
        say('Knockabout is already open in another tab of this browser: play there, ' +
            'or close it and this one starts.');
        console.error('knockabout: the game is already open in another tab; this one waits');
        navigator.locks.request('knockabout-data', () => {
          say('Knockabout…');
          start();
          return new Promise(() => {});
        });
        return undefined;
      }
      start();
      return new Promise(() => {});
    });
  } else {
    start();
  }
})();
