// The page around the programs: it starts a program as a module instance,
// feeds it the canvas's keys and mouse, shows its picture, plays its speaker,
// keeps its current directory in IndexedDB and offers upload and download.
// A program started by another (the launcher's menu) is a second instance on
// the same canvas; the first sleeps until it has ended.
'use strict';

(function () {
  const FILES_DIR = '/files';          // the programs' current directory, kept in IndexedDB
  const SYNC_INTERVAL_MS = 1000;
  const MAX_UPLOAD_BYTES = 16 << 20;
  const FACTORIES = { velmora: () => window.velmora_module, launcher: () => window.launcher_module };
  const EVENT = { KEY: 1, MOVE: 2, BUTTON: 3, SHIFT: 4 };
  const SHIFT = { RIGHT: 0x01, LEFT: 0x02, CTRL: 0x04, ALT: 0x08, NUM_LOCK: 0x20, CAPS_LOCK: 0x40 };
  const BUTTONS = [0x01, 0x04, 0x02];  // DOM button 0, 1, 2 -> left, middle, right
  // Keys the browser keeps: its own full screen and developer tools.
  const BROWSER_KEYS = new Set(['F11', 'F12']);

  const screen = document.getElementById('screen');
  const pointer = document.getElementById('pointer');
  const box = document.getElementById('screen-box');
  const stage = document.getElementById('stage');
  const statusText = document.getElementById('status');
  const screenContext = screen.getContext('2d');
  const pointerContext = pointer.getContext('2d');

  let firstScreenMs = 0;      // since the page began to load
  let current = null;         // the instance that has the keyboard and the canvas
  let heldShiftKeys = new Set();
  let pressedButtons = 0;     // pressed on the canvas, not yet released
  let audio = null;           // { context, oscillator, gain }, made at the first gesture

  // --- layout: 4:3, whole multiples of the base size where they fit ----------
  function layout() {
    const w = screen.width || 640, h = screen.height || 480;
    const baseW = w, baseH = Math.floor(w * 3 / 4);
    const availW = stage.clientWidth, availH = stage.clientHeight;
    let scale = Math.min(Math.floor(availW / baseW), Math.floor(availH / baseH));
    let outW, outH;
    if (scale >= 1) {
      outW = baseW * scale; outH = baseH * scale;
    } else {
      outW = Math.min(availW, Math.floor(availH * 4 / 3)); outH = Math.min(availH, Math.floor(outW * 3 / 4));
    }
    // Whole device pixels, so that nearest-neighbour scaling stays even.
    const ratio = window.devicePixelRatio || 1;
    box.style.width = (outW / ratio) + 'px';
    box.style.height = (outH / ratio) + 'px';
    box.style.left = Math.floor((availW - outW / ratio) / 2) + 'px';
    box.style.top = Math.floor((availH - outH / ratio) / 2) + 'px';
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    screen.focus();
  }
  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);

  // --- sound ------------------------------------------------------------------
  function startAudio() {
    if (audio || !window.AudioContext) return;
    try {
      const context = new AudioContext();
      const oscillator = context.createOscillator();
      const gain = context.createGain();
      oscillator.type = 'square';
      gain.gain.value = 0;
      oscillator.connect(gain).connect(context.destination);
      oscillator.start();
      audio = { context, oscillator, gain };
    } catch (e) {
      audio = null;
    }
  }
  const toneLog = [];          // every change of the speaker, for the page's tests
  function tone(frequencyHz) {
    if (toneLog.length < 1000) toneLog.push(Math.round(frequencyHz));
    if (!audio) return;
    const t = audio.context.currentTime;
    // The speaker at frequencies the sound card can carry; above, silence.
    if (frequencyHz > 0 && frequencyHz < audio.context.sampleRate / 2) {
      audio.oscillator.frequency.setValueAtTime(frequencyHz, t);
      audio.gain.gain.setValueAtTime(0.08, t);
    } else {
      audio.gain.gain.setValueAtTime(0, t);
    }
  }

  // --- files --------------------------------------------------------------------
  // The directory lives in the module's memory file system; IndexedDB keeps a
  // copy, one record per file. A store takes the directory's state in one
  // synchronous step, so a program writing meanwhile never tears it.
  const DB_NAME = 'velmora-files', DB_STORE = 'files';
  let database = null;
  function openDatabase() {
    if (database) return database;
    database = new Promise((resolve, reject) => {
      const request = indexedDB.open(DB_NAME, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(DB_STORE);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    return database;
  }
  function transactionDone(tx) {
    return new Promise((resolve, reject) => { tx.oncomplete = resolve; tx.onerror = tx.onabort = () => reject(tx.error); });
  }
  function directoryState(FS) {
    const state = new Map();
    for (const name of FS.readdir(FILES_DIR)) {
      if (name === '.' || name === '..') continue;
      const path = FILES_DIR + '/' + name;
      const stat = FS.stat(path);
      if (FS.isFile(stat.mode)) state.set(name, { stamp: stat.mtime.getTime() + ':' + stat.size, path });
    }
    return state;
  }
  // Fills the directory from the store; resolves to the stamps it wrote.
  async function loadFiles(FS) {
    const tx = (await openDatabase()).transaction(DB_STORE, 'readonly');
    const store = tx.objectStore(DB_STORE);
    const [names, records] = await Promise.all([store.getAllKeys(), store.getAll()].map((r) =>
      new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); })));
    names.forEach((name, i) => FS.writeFile(FILES_DIR + '/' + name, records[i]));
    return directoryState(FS);
  }
  // Writes what changed since the last store and drops what is gone.
  function storeFiles(instance) {
    const FS = instance.module && instance.module.FS;
    if (!FS) return Promise.resolve(false);
    const state = directoryState(FS), known = instance.stored || new Map();
    const changed = [], removed = [];
    for (const [name, entry] of state) {
      if (!known.has(name) || known.get(name).stamp !== entry.stamp) changed.push([name, FS.readFile(entry.path)]);
    }
    for (const name of known.keys()) if (!state.has(name)) removed.push(name);
    instance.stored = state;
    if (!changed.length && !removed.length) return instance.storing || Promise.resolve(true);
    instance.storing = (instance.storing || Promise.resolve()).then(async () => {
      const tx = (await openDatabase()).transaction(DB_STORE, 'readwrite');
      const store = tx.objectStore(DB_STORE);
      for (const [name, bytes] of changed) store.put(bytes, name);
      for (const name of removed) store.delete(name);
      await transactionDone(tx);
      return true;
    }).catch((error) => {
      instance.stored = null;  // stored again in full next time
      statusText.textContent = 'The browser did not keep the files: ' + error;
      return false;
    });
    return instance.storing;
  }
  // A sleeping parent's directory is older than its child's: read it again.
  async function reloadFiles(instance) {
    const FS = instance.module.FS;
    for (const name of directoryState(FS).keys()) FS.unlink(FILES_DIR + '/' + name);
    instance.stored = await loadFiles(FS);
  }
  function listFiles() {
    if (!current || !current.module) return [];
    const FS = current.module.FS;
    return FS.readdir(FILES_DIR).filter((name) => {
      if (name === '.' || name === '..') return false;
      try {
        return FS.isFile(FS.stat(FILES_DIR + '/' + name).mode);
      } catch (e) {
        return false;  // gone meanwhile
      }
    }).sort((a, b) => a.toLowerCase().localeCompare(b.toLowerCase()));
  }
  let shownListing = '';
  function showFiles() {
    const names = listFiles();
    const listing = names.join('\n');
    if (listing === shownListing) return;
    shownListing = listing;
    const list = document.getElementById('files');
    list.textContent = '';
    for (const name of names) {
      const item = document.createElement('li');
      const label = document.createElement('span');
      label.textContent = name;
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = 'Download';
      button.dataset.file = name;
      button.addEventListener('click', () => downloadFile(name));
      item.append(label, button);
      list.append(item);
    }
    if (!names.length) list.textContent = 'No files yet.';
  }
  function downloadFile(name) {
    const bytes = current.module.FS.readFile(FILES_DIR + '/' + name);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  // Only the name of an upload is kept; what it holds is the program's to judge.
  function uploadName(name) {
    const base = name.split(/[\\/]/).pop();
    return base && base !== '.' && base !== '..' ? base : null;
  }
  async function uploadFiles(files) {
    if (!current || !current.module) return;
    const written = [];
    for (const file of files) {
      const name = uploadName(file.name);
      if (!name || file.size > MAX_UPLOAD_BYTES) {
        statusText.textContent = 'Not taken: ' + file.name;
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      current.module.FS.writeFile(FILES_DIR + '/' + name, bytes);
      written.push(name);
    }
    await storeFiles(current);
    if (written.length) statusText.textContent = 'Uploaded ' + written.join(', ');
    showFiles();
    screen.focus();
  }
  document.getElementById('upload').addEventListener('change', (e) => {
    uploadFiles(Array.from(e.target.files)).then(() => { e.target.value = ''; });
  });
  setInterval(() => {
    if (current && current.running) storeFiles(current).then(showFiles);
  }, SYNC_INTERVAL_MS);
  window.addEventListener('pagehide', () => { if (current && current.running) storeFiles(current); });

  // --- input --------------------------------------------------------------------
  function shiftState(e) {
    let state = 0;
    if (heldShiftKeys.has('ShiftRight')) state |= SHIFT.RIGHT;
    if (heldShiftKeys.has('ShiftLeft') || (e.shiftKey && !heldShiftKeys.has('ShiftRight'))) state |= SHIFT.LEFT;
    if (e.ctrlKey) state |= SHIFT.CTRL;
    if (e.altKey) state |= SHIFT.ALT;
    if (e.getModifierState && e.getModifierState('NumLock')) state |= SHIFT.NUM_LOCK;
    if (e.getModifierState && e.getModifierState('CapsLock')) state |= SHIFT.CAPS_LOCK;
    return state;
  }
  function send(event) {
    if (!current || !current.running) return;
    current.queue.push(event);
    if (event.kind === EVENT.KEY || event.kind === EVENT.BUTTON) current.lastInputMs = performance.now();
    if (current.webPage.markInput) current.webPage.markInput();
    current.inputArrived();
  }
  screen.addEventListener('keydown', (e) => {
    startAudio();
    if (BROWSER_KEYS.has(e.code)) return;
    e.preventDefault();
    if (e.code === 'ShiftLeft' || e.code === 'ShiftRight') heldShiftKeys.add(e.code);
    if (e.code === 'Enter' && e.altKey) return toggleFullScreen();
    const chars = Array.from(e.key);
    const typed = chars.length === 1 ? chars[0].codePointAt(0) : 0;
    send({ kind: EVENT.KEY, shift: shiftState(e), typed, code: e.code });
  });
  screen.addEventListener('keyup', (e) => {
    heldShiftKeys.delete(e.code);
    send({ kind: EVENT.SHIFT, shift: shiftState(e) });
  });
  screen.addEventListener('blur', () => { heldShiftKeys = new Set(); send({ kind: EVENT.SHIFT, shift: 0 }); });

  // Where a mouse event is, as fractions of the canvas across and down.
  function pointerAt(e) {
    const r = screen.getBoundingClientRect();
    return { x: (e.clientX - r.left) / r.width, y: (e.clientY - r.top) / r.height };
  }
  function sendMove(e) {
    send({ kind: EVENT.MOVE, shift: shiftState(e), ...pointerAt(e) });
  }
  // A button change carries its own position: the press is where it happened.
  function sendButton(e, button, down) {
    send({ kind: EVENT.BUTTON, shift: shiftState(e), button, down, ...pointerAt(e) });
  }
  screen.addEventListener('mousemove', sendMove);
  screen.addEventListener('mousedown', (e) => {
    startAudio();
    screen.focus();
    e.preventDefault();
    const button = BUTTONS[e.button];
    if (!button) return;
    pressedButtons |= button;
    sendButton(e, button, true);
  });
  // A release outside the canvas still lets go a button pressed on it.
  window.addEventListener('mouseup', (e) => {
    const button = BUTTONS[e.button];
    if (!button || !(pressedButtons & button)) return;
    pressedButtons &= ~button;
    sendButton(e, button, false);
  });
  screen.addEventListener('contextmenu', (e) => e.preventDefault());

  // --- instances ------------------------------------------------------------------
  // The wake-up of a program that sleeps; the program may end (exit) while it
  // runs, which the runtime reports by throwing its exit status.
  function resume(wakeUp, value) {
    try {
      wakeUp(value);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
  }
  const turn = new MessageChannel();
  const turnWaiters = [];
  turn.port1.onmessage = () => { const w = turnWaiters.shift(); if (w) w(); };

  function makeInstance(name, args, parent) {
    const instance = {
      name, args, parent, module: null, running: false, stored: null, storing: null,
      queue: [], waiting: false, sleeper: null, shownW: 0, shownH: 0,
      inputArrived() {
        const s = instance.sleeper;
        if (s && s.wakeOnInput) { instance.sleeper = null; clearTimeout(s.timer); resume(s.wakeUp, 0); }
      },
    };
    instance.webPage = {
      nextEvent: () => instance.queue.shift(),
      present: (frame) => present(instance, frame),
      yieldTurn: (wakeUp) => { turnWaiters.push(() => resume(wakeUp, 0)); turn.port2.postMessage(0); },
      sleep: (ms, wakeOnInput, wakeUp) => {
        if (wakeOnInput && instance.queue.length) { turnWaiters.push(() => resume(wakeUp, 0)); turn.port2.postMessage(0); return; }
        const s = { wakeOnInput, wakeUp, timer: 0 };
        s.timer = setTimeout(() => { if (instance.sleeper === s) instance.sleeper = null; resume(wakeUp, 0); }, ms);
        instance.sleeper = s;
      },
      tone,
      spawn: (path, childArgs, wakeUp) => spawnChild(instance, path, childArgs, wakeUp),
      noteWaiting: (waiting) => { instance.waiting = waiting; },
    };
    return instance;
  }

  // Draws what changed: the picture's changed rectangle, the pointer alone (the
  // pointer canvas is clear but for it).
  let pointerShown = null;  // { x, y, w, h } on the pointer canvas
  function present(instance, frame) {
    if (instance !== current) return;
    const { w, h } = frame;
    let pointerChanged = frame.pointerChanged;
    if (screen.width !== w || screen.height !== h) {
      screen.width = pointer.width = w;
      screen.height = pointer.height = h;
      pointerShown = null;
      pointerChanged = true;
      layout();
    }
    if (frame.rows) {
      screenContext.putImageData(new ImageData(frame.rows, w, frame.changedH), 0, frame.y, frame.x, 0, frame.changedW,
                                 frame.changedH);
    }
    if (pointerChanged) showPointer(frame);
    instance.lastPresentMs = performance.now();
    if (!firstScreenMs) firstScreenMs = instance.lastPresentMs;
  }
  function showPointer(frame) {
    if (pointerShown) pointerContext.clearRect(pointerShown.x, pointerShown.y, pointerShown.w, pointerShown.h);
    pointerShown = null;
    if (frame.pointer) {
      pointerContext.putImageData(new ImageData(frame.pointer, frame.pointerW, frame.pointerH), frame.pointerX, frame.pointerY);
      pointerShown = { x: frame.pointerX, y: frame.pointerY, w: frame.pointerW, h: frame.pointerH };
    }
  }

  function programOf(path) {
    const name = path.split(/[\\/:]/).pop().toLowerCase().replace(/\.exe$/, '');
    return FACTORIES[name] && FACTORIES[name]() ? name : null;
  }

  function start(name, args, parent) {
    const instance = makeInstance(name, args, parent);
    const factory = FACTORIES[name]();
    current = instance;
    instance.running = true;
    document.getElementById('ended').hidden = true;
    factory({
      arguments: args,
      webPage: instance.webPage,
      print: (text) => console.log(name + ': ' + text),
      printErr: (text) => console.warn(name + ': ' + text),
      preRun: [(module) => {
        instance.module = module;
        const FS = module.FS;
        FS.mkdir(FILES_DIR);
        FS.chdir(FILES_DIR);
        module.addRunDependency('files');
        loadFiles(FS).then((state) => { instance.stored = state; }, (error) => {
          statusText.textContent = 'No file store in this browser: ' + error;
        }).finally(() => module.removeRunDependency('files'));
      }],
      onExit: (status) => ended(instance, status),
    }).then((module) => {
      instance.module = module;
      showFiles();
    });
    screen.focus();
    return instance;
  }

  async function ended(instance, status) {
    instance.running = false;
    tone(0);
    await storeFiles(instance);
    if (instance.parent) {
      const parent = instance.parent;
      current = parent;
      await reloadFiles(parent);
      showFiles();
      resume(instance.wakeParent, status);
      return;
    }
    showFiles();
    document.getElementById('ended-text').textContent = instance.name + ' has ended (status ' + status + ').';
    document.getElementById('ended').hidden = false;
  }

  async function spawnChild(parent, path, args, wakeUp) {
    const name = programOf(path);
    if (!name) return setTimeout(() => resume(wakeUp, -1), 0);
    await storeFiles(parent);
    const child = start(name, args.slice(1), parent);
    child.wakeParent = wakeUp;
  }

  // --- start ------------------------------------------------------------------------
  const query = new URLSearchParams(location.search);
  const program = FACTORIES[query.get('program')] ? query.get('program') : 'velmora';
  const args = query.getAll('arg');
  for (const a of document.querySelectorAll('#programs a')) a.classList.toggle('current', a.dataset.program === program);
  document.getElementById('restart').addEventListener('click', () => start(program, args, null));
  document.title = program;
  layout();
  start(program, args, null);

  // For the page's tests and for anyone scripting the page.
  window.velmoraPage = {
    get program() { return current ? current.name : null; },
    // Milliseconds on the page's clock: the first picture, the last key or
    // button event, the last update of the canvases.
    timings: () => ({ firstScreenMs, lastInputMs: current.lastInputMs, lastPresentMs: current.lastPresentMs }),
    idle: () => !!current && current.running && current.waiting && current.queue.length === 0,
    ended: () => !!current && !current.running,
    textScreen: () => current.module.UTF8ToString(current.module._web_text_screen_utf8()),
    files: listFiles,
    tones: () => toneLog.slice(),
    readFile: (name) => Array.from(current.module.FS.readFile(FILES_DIR + '/' + name)),
    sync: () => storeFiles(current).then(showFiles),
  };
})();
