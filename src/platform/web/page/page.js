// The page around the browser build: checks what the game needs, mounts the save's
// persistent storage, turns the query string into the game's flags, starts the game and
// answers window.mergeArena for tests. Every failure ends in a message, never a blank page.
'use strict';

(function () {
  const DATA_FOLDER = '/data';
  const LOCK_NAME = 'merge-arena-save';
  const IN_USE_MESSAGE = 'the save is in use by another running copy of the game';
  // The desktop flags that fit a page, by the kind of value they take. A file is fetched
  // relative to the page into the game's file system.
  const FLAGS = {
    'seed': 'value',
    'frames': 'value',
    'msaa': 'value',
    'safe-area-top': 'value',
    'utc-shift': 'value',
    'opened-by-notification': 'value',
    'input-script': 'file',
    'trace-input': 'switch',
    'developer': 'switch',
  };

  const state = {
    phase: 'loading',  // loading, running, ended, failed
    exitCode: null,
    firstFrameMs: null,
    errors: [],
    storage: 'pending',  // pending, persistent, memory
  };
  const $ = (id) => document.getElementById(id);

  function showMessage(title, text, buttons) {
    $('message-title').textContent = title;
    $('message-text').textContent = text;
    const box = $('message-buttons');
    box.replaceChildren();
    for (const b of buttons || []) {
      const button = document.createElement('button');
      button.textContent = b.label;
      if (b.secondary) button.className = 'secondary';
      button.addEventListener('click', b.action);
      box.appendChild(button);
    }
    $('message').hidden = false;
  }

  function fail(title, text) {
    if (state.phase === 'failed') return;
    state.phase = 'failed';
    state.failure = title;
    $('loading').classList.add('gone');
    showMessage(title, text, [{ label: 'Reload', action: () => location.reload() }]);
  }

  function banner(text) {
    const b = $('banner');
    b.textContent = text;
    b.hidden = false;
    setTimeout(() => { b.hidden = true; }, 8000);
  }

  function setProgress(fraction, text) {
    $('progress').style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) $('status').textContent = text;
  }

  // What the query string asks for, as the game's command line; or why it cannot be.
  function readFlags() {
    const args = [];
    const files = [];
    for (const [key, value] of new URLSearchParams(location.search)) {
      const kind = FLAGS[key];
      if (!kind) {
        throw new Error('The page does not take "' + key + '". It takes: ' +
                        Object.keys(FLAGS).join(', ') + '.');
      }
      if (kind === 'switch') {
        if (value === '' || value === '1' || value === 'true') args.push('--' + key);
        continue;
      }
      if (value === '') throw new Error('"' + key + '" needs a value, like ?' + key + '=…');
      if (kind === 'file') {
        const name = '/page-files/' + files.length + '-' + value.replace(/[^A-Za-z0-9._-]/g, '_');
        files.push({ url: new URL(value, location.href).href, name });
        args.push('--' + key, name);
      } else {
        args.push('--' + key, value);
      }
    }
    return { args, files };
  }

  function safeAreaTop() {
    const probe = $('safe-area-probe');
    return Math.round(parseFloat(getComputedStyle(probe).paddingTop) || 0);
  }

  // One copy of the game writes the save: the Web Locks API where the page may use it
  // (https or localhost), else a lease in localStorage that the holder keeps fresh.
  function takeSaveLock() {
    if (navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
          resolve(lock !== null);
          // Held for as long as the page lives.
          return lock ? new Promise(() => {}) : undefined;
        }).catch(() => resolve(true));
      });
    }
    const me = Math.random().toString(36).slice(2);
    const key = LOCK_NAME + '-lease';
    try {
      const held = JSON.parse(localStorage.getItem(key) || 'null');
      if (held && held.id !== me && Date.now() - held.time < 4000) return Promise.resolve(false);
      const renew = () => localStorage.setItem(key, JSON.stringify({ id: me, time: Date.now() }));
      renew();
      setInterval(renew, 1000);
      addEventListener('pagehide', () => localStorage.removeItem(key));
    } catch (e) {
      // No localStorage either: nothing to coordinate with.
    }
    return Promise.resolve(true);
  }

  // The save's folder in IndexedDB, written back after every durable write of the store
  // (the game calls flush), on a timer for the analytics lines, and when the page hides.
  // IndexedDB writes back asynchronously, so a reload or a closed tab just after a save could
  // lose it. Every change of the save is also copied at once into localStorage, which is
  // synchronous; at start the newer of the two copies wins. Each copy carries a generation.
  const SAVE_FILE = DATA_FOLDER + '/store.sqlite';
  const GENERATION_FILE = DATA_FOLDER + '/.save-generation';
  const QUICK_COPY = 'merge-arena-save';
  const QUICK_COPY_LIMIT = 2 * 1024 * 1024;
  const quickCopy = {
    generation: 0,
    tooBig: false,
    read() {
      try {
        const entry = JSON.parse(localStorage.getItem(QUICK_COPY) || 'null');
        return entry && typeof entry.generation === 'number' && typeof entry.data === 'string' ? entry : null;
      } catch (e) {
        return null;
      }
    },
    // After a commit of the store: the file is whole (its journal is gone).
    write() {
      let bytes;
      try {
        bytes = FS.readFile(SAVE_FILE);
      } catch (e) {
        return;
      }
      if (bytes.length > QUICK_COPY_LIMIT) {
        if (!this.tooBig) console.warn('[Warning] The save is too big for the quick copy');
        this.tooBig = true;
        return;
      }
      this.generation += 1;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      try {
        localStorage.setItem(QUICK_COPY, JSON.stringify({ generation: this.generation, data: btoa(text) }));
        FS.writeFile(GENERATION_FILE, String(this.generation));
      } catch (e) {
        if (!this.tooBig) console.warn('[Warning] No quick copy of the save: ' + e.message);
        this.tooBig = true;
      }
    },
    // Before the game opens its store: the quick copy replaces an older save in IndexedDB.
    restore() {
      let stored = 0;
      try {
        stored = Number(new TextDecoder().decode(FS.readFile(GENERATION_FILE))) || 0;
      } catch (e) { /* none yet */ }
      const entry = this.read();
      this.generation = Math.max(stored, entry ? entry.generation : 0);
      if (!entry || entry.generation <= stored) return;
      const text = atob(entry.data);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      for (const name of FS.readdir(DATA_FOLDER)) {
        if (name.startsWith('store.sqlite-')) FS.unlink(DATA_FOLDER + '/' + name);
      }
      FS.writeFile(SAVE_FILE, bytes);
      FS.writeFile(GENERATION_FILE, String(entry.generation));
      console.log('[info] The save was taken from the quick copy (generation ' + entry.generation +
                  ', the browser storage had ' + stored + ')');
    },
  };

  const storage = {
    syncing: false,
    again: false,
    failed: false,
    // The game calls this after every durable write of its store.
    // A frame may save several times: the copy is made once, at the end of the task that
    // saved (a microtask), which still comes before the page can reload or close.
    copyDue: false,
    changed() {
      if (state.storage !== 'persistent' || typeof FS === 'undefined' || this.copyDue) return;
      this.copyDue = true;
      queueMicrotask(() => {
        this.copyDue = false;
        quickCopy.write();
        this.flush();
      });
    },
    flush() {
      if (state.storage !== 'persistent' || typeof FS === 'undefined') return;
      if (this.syncing) {
        this.again = true;
        return;
      }
      this.syncing = true;
      FS.syncfs(false, (err) => {
        this.syncing = false;
        if (err) {
          // Told as the game tells a failed save; the timer below tries again.
          console.error('[Error] Saving to the browser storage failed: ' + err);
          if (!this.failed) banner('Your progress could not be saved to this browser (' + err + '). The game keeps it and tries again.');
          this.failed = true;
        } else if (this.failed) {
          this.failed = false;
          banner('Your progress is saved again.');
        }
        if (this.again) {
          this.again = false;
          this.flush();
        }
      });
    },
  };

  function mountStorage() {
    FS.mkdir(DATA_FOLDER);
    Module.addRunDependency('storage');
    if (typeof indexedDB === 'undefined' || indexedDB === null) {
      storageRefused('no IndexedDB');
      return;
    }
    FS.mount(IDBFS, {}, DATA_FOLDER);
    let settled = false;
    const timer = setTimeout(() => {
      if (settled) return;
      settled = true;
      FS.unmount(DATA_FOLDER);
      storageRefused('the browser storage did not answer');
    }, 10000);
    FS.syncfs(true, (err) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      if (err) {
        FS.unmount(DATA_FOLDER);
        storageRefused(String(err && err.message ? err.message : err));
        return;
      }
      state.storage = 'persistent';
      quickCopy.restore();
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      Module.removeRunDependency('storage');
    });
  }

  // Private windows and locked-down browsers refuse storage: say so, and let the player
  // choose to play a game that is forgotten when the page closes.
  function storageRefused(reason) {
    state.storage = 'refused';
    state.storageError = reason;
    $('loading').classList.add('gone');
    showMessage('Your progress cannot be saved',
      'This browser refuses to keep data for this page (' + reason + '), as private ' +
      'windows do. You can play, but everything is lost when the page closes.',
      [{ label: 'Play without saving', action: () => {
        $('message').hidden = true;
        $('loading').classList.remove('gone');
        state.storage = 'memory';
        Module.removeRunDependency('storage');
      } }, { label: 'Reload', secondary: true, action: () => location.reload() }]);
  }

  function fetchFiles(files) {
    for (const f of files) {
      Module.addRunDependency('file ' + f.name);
      fetch(f.url).then((r) => {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then((bytes) => {
        FS.mkdirTree('/page-files');
        FS.writeFile(f.name, new Uint8Array(bytes));
        Module.removeRunDependency('file ' + f.name);
      }).catch((e) => fail('A file of the page is missing', f.url + ': ' + e.message));
    }
  }

  // The sprite atlas drawn when the page was built travels gzipped (it is mostly
  // transparent); unpacked here into the folder the game reads it from.
  function fetchAtlas() {
    Module.addRunDependency('atlas');
    const unpack = (name) => {
      if (typeof DecompressionStream === 'undefined') {
        return fetch('baked/' + name).then((r) => {
          if (!r.ok) throw new Error('baked/' + name + ': HTTP ' + r.status);
          return r.arrayBuffer();
        });
      }
      return fetch('baked/' + name + '.gz').then((r) => {
        if (!r.ok) throw new Error('baked/' + name + '.gz: HTTP ' + r.status);
        return new Response(r.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
      });
    };
    fetch('baked/pictures.json').then((r) => {
      if (!r.ok) throw new Error('baked/pictures.json: HTTP ' + r.status);
      return r.json();
    }).then((names) => Promise.all(names.map((name) => unpack(name).then((bytes) => {
      FS.mkdirTree('/baked');
      FS.writeFile('/baked/' + name, new Uint8Array(bytes));
    })))).then(() => Module.removeRunDependency('atlas'))
      .catch((e) => fail('The game could not be downloaded', e.message));
  }

  function watchLog(line) {
    state.errors.push(line);
    if (state.errors.length > 40) state.errors.shift();
    if (state.firstFrameMs === null && line.includes('First frame presented')) {
      // From the start of the navigation, as the browser counts it.
      state.firstFrameMs = performance.now();
      $('loading').classList.add('gone');
    }
    if (/is unreadable \(.*\); moved to|Unreadable save entry/.test(line)) {
      state.keptAside = line;
      banner('Your saved game could not be read. It was kept aside and a new game started.');
    }
  }

  function start(flags) {
    const canvas = $('canvas');
    canvas.addEventListener('webglcontextlost', (e) => {
      e.preventDefault();
      fail('The game lost its drawing surface', 'The browser took the graphics away. Reload to go on.');
    });
    const args = flags.args.slice();
    if (!args.includes('--safe-area-top')) {
      const top = safeAreaTop();
      if (top > 0) args.push('--safe-area-top', String(top));
    }
    args.push('--window', Math.max(1, innerWidth) + 'x' + Math.max(1, innerHeight));
    state.args = args;

    window.Module = {
      canvas,
      mergeArenaStorage: storage,
      preRun: [mountStorage, fetchAtlas, () => fetchFiles(flags.files)],
      print: (t) => console.log(t),
      printErr: (t) => { console.error(t); watchLog(t); },
      setStatus: (t) => {
        const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(t || '');
        if (m) setProgress(Number(m[1]) / Number(m[2]), 'Loading…');
      },
      onRuntimeInitialized: () => {
        if (state.phase === 'failed') return;
        state.phase = 'running';
        setProgress(1, 'Starting…');
        Module.callMain(args);
      },
      onGameEnd: (code) => {
        state.exitCode = code;
        if (state.phase === 'running') state.phase = 'ended';
        storage.flush();
        if (code !== 0) {
          const last = state.errors.filter((l) => /\[(Error|Warning)\]/.test(l)).slice(-3);
          fail('The game stopped', (last.join('\n') || 'It ended with code ' + code + '.'));
        }
      },
      onAbort: (what) => fail('The game stopped', String(what)),
    };
    addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') storage.flush();
    });
    addEventListener('pagehide', () => storage.flush());
    setInterval(() => storage.flush(), 5000);
    // The browser's back button is the phone's back key.
    history.pushState({ mergeArena: true }, '');
    addEventListener('popstate', () => {
      history.pushState({ mergeArena: true }, '');
      if (state.phase === 'running' && Module._ma_back_key) Module._ma_back_key();
    });
    const script = document.createElement('script');
    script.src = 'merge-arena.js';
    script.onerror = () => fail('The game could not be downloaded',
      'merge-arena.js did not arrive. Check the connection, then reload.');
    document.body.appendChild(script);
  }

  addEventListener('error', (e) => {
    if (state.phase === 'loading') {
      fail('The game could not be loaded', String(e.message || e.error || 'unknown error'));
    }
  });
  addEventListener('unhandledrejection', (e) => {
    if (state.phase === 'loading') {
      fail('The game could not be loaded', String(e.reason && e.reason.message || e.reason));
    }
  });

  window.mergeArena = {
    state,
    // The UI tree as the desktop's --dump-ui writes it.
    dumpUi() {
      if (state.phase !== 'running' || !window.Module || !Module._ma_dump_ui) return null;
      const text = Module.UTF8ToString(Module._ma_dump_ui());
      return text ? JSON.parse(text) : null;
    },
    // How long the game's last `count` frames took to work out.
    frameSummary(count) {
      if (!window.Module || !Module._ma_frame_summary) return null;
      return Module.UTF8ToString(Module._ma_frame_summary(count || 120));
    },
    flush() { storage.flush(); },
    syncing() { return storage.syncing || storage.again; },
  };

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser cannot show the game',
      'Merge Arena draws with WebGL 2, which this browser or device does not offer ' +
      '(or has turned off). A current Chrome, Firefox, Edge or Safari has it.');
    return;
  }
  let flags;
  try {
    flags = readFlags();
  } catch (e) {
    fail('This address asks for something the game does not know', e.message);
    return;
  }
  takeSaveLock().then((mine) => {
    if (!mine) {
      fail('Merge Arena is open somewhere else',
        'The game is already open in another tab or window (' + IN_USE_MESSAGE + '). ' +
        'Close it, then reload this page.');
      return;
    }
    start(flags);
  });
})();
