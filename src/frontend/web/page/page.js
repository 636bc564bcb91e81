// The page around the programs: it starts a program as a module instance,
// feeds it the canvas's keys and mouse (and a touch screen's taps, soft
// keyboard and key bar), shows its picture, plays its speaker, keeps its
// current directory in IndexedDB, offers upload and download, share links,
// a PNG of the screen, help, and the text screens as text for screen readers.
// A program started by another (the launcher's menu) is a second instance on
// the same canvas; the first sleeps until it has ended.
'use strict';

(function () {
  const FILES_DIR = '/files';          // the programs' current directory, kept in IndexedDB
  // A shared plot's record, outside the directory so that it never takes a user's file's place.
  const SHARED_DIR = '/shared', SHARED_FILE = '/shared/LINK.REL';
  const SHARE_PREFIX = '#rel=';
  const RELATION_FILE_SIZE = 524;
  const MAX_UPLOAD_BYTES = 16 << 20;
  const UPLOAD_NAME = /\.(rel|pcx)$/i;
  // Whole multiples of the picture's pixels are kept while they fill this
  // much of the largest 4:3 box; below it, the picture is scaled to fill it.
  const WHOLE_MULTIPLE_MIN_FILL = 0.85;
  const LONG_PRESS_MS = 500;
  const TAP_SLOP_PX = 12;              // a touch that moves further is a drag of the pointer
  const FACTORIES = { velmora: () => window.velmora_module, launcher: () => window.launcher_module };
  const EVENT = { KEY: 1, MOVE: 2, BUTTON: 3, SHIFT: 4 };
  const SHIFT = { RIGHT: 0x01, LEFT: 0x02, CTRL: 0x04, ALT: 0x08, NUM_LOCK: 0x20, CAPS_LOCK: 0x40 };
  const BUTTONS = [0x01, 0x04, 0x02];  // DOM button 0, 1, 2 -> left, middle, right
  const BUTTON = { left: 0x01, right: 0x02 };
  // Keys the browser keeps: its own full screen and developer tools.
  const BROWSER_KEYS = new Set(['F11', 'F12']);
  // A soft keyboard's keys often come without a code: the code for its key name.
  const CODE_OF_KEY = { Backspace: 'Backspace', Enter: 'Enter', Tab: 'Tab', Escape: 'Escape', Delete: 'Delete',
                        ArrowLeft: 'ArrowLeft', ArrowRight: 'ArrowRight', ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown',
                        Home: 'Home', End: 'End', PageUp: 'PageUp', PageDown: 'PageDown', ' ': 'Space' };
  // What a click may land on without taking the keys from the program.
  const PAGE_CONTROLS = 'button, a, input, select, textarea, label, details, [role=toolbar]';

  const screen = document.getElementById('screen');
  const pointer = document.getElementById('pointer');
  const box = document.getElementById('screen-box');
  const stage = document.getElementById('stage');
  const statusText = document.getElementById('status');
  const touchKeys = document.getElementById('touch-keys');
  const textScreenRegion = document.getElementById('text-screen');
  const screenContext = screen.getContext('2d');
  const pointerContext = pointer.getContext('2d');

  // Opened from the disk the browser fetches neither the modules nor the
  // store: say how to serve the folder instead of showing a black page.
  if (location.protocol === 'file:') {
    const folder = decodeURIComponent(location.pathname.replace(/\/[^/]*$/, '')) || '.';
    document.getElementById('serve-command').textContent =
      "python3 -m http.server 8000 --bind 127.0.0.1 --directory '" + folder.replace(/'/g, "'\\''") + "'";
    document.getElementById('served-from-disk').hidden = false;
    document.getElementById('screen-box').hidden = true;
    return;
  }

  let firstScreenMs = 0;      // since the page began to load
  let current = null;         // the instance that has the keyboard and the canvas
  let heldShiftKeys = new Set();
  let pressedButtons = 0;     // pressed on the canvas, not yet released
  let audio = null;           // { context, oscillator, gain }, made at the first gesture
  // The picture's size, which the canvases' size is not: a canvas given a new
  // size reallocates and clears its store, and the next put on it costs ten
  // times a small one's. So both canvases only grow, to the largest picture
  // so far, and the box shows their top-left picture-sized part (the rest is
  // never seen).
  let pictureW = 0, pictureH = 0;

  // --- messages ---------------------------------------------------------------
  function say(text) { statusText.textContent = text; }

  // --- layout: the largest 4:3 box, reckoned in device pixels ----------------
  // Whole multiples of the picture where they fill most of the box, else the
  // box filled (nearest-neighbour either way); placed on whole device pixels.
  function layout() {
    const shownW = pictureW || 640;
    const ratio = window.devicePixelRatio || 1;
    const area = stage.getBoundingClientRect();  // clientWidth would round to whole CSS pixels
    const availW = Math.floor(area.width * ratio), availH = Math.floor(area.height * ratio);
    const fitW = Math.max(1, Math.floor(Math.min(availW, availH * 4 / 3)));
    const scale = Math.floor(fitW / shownW);
    const outW = scale >= 1 && scale * shownW >= WHOLE_MULTIPLE_MIN_FILL * fitW ? scale * shownW : fitW;
    const outH = Math.min(availH, Math.round(outW * 3 / 4));
    const portrait = availH > availW;  // a phone upright: the picture at the top, under the thumbs' keys
    box.style.width = (outW / ratio) + 'px';
    box.style.height = (outH / ratio) + 'px';
    box.style.left = (Math.floor((availW - outW) / 2) / ratio) + 'px';
    box.style.top = (portrait ? 0 : Math.floor((availH - outH) / 2) / ratio) + 'px';
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    focusProgram();
  }
  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);

  // --- focus: the keys belong to the program ------------------------------------
  // The canvas takes a keyboard's keys; on a touch screen the unseen text
  // input over it does, so that the soft keyboard comes up.
  function focusProgram() {
    if (document.activeElement !== touchKeys) screen.focus({ preventScroll: true });
  }
  function programHasKeys() { return document.activeElement === screen || document.activeElement === touchKeys; }
  document.addEventListener('focusin', () => box.classList.toggle('has-keys', programHasKeys()));
  document.addEventListener('focusout', () => setTimeout(() => box.classList.toggle('has-keys', programHasKeys()), 0));
  // A click beside the page's controls (the margin, the toolbar's gaps) gives the keys back.
  document.addEventListener('mousedown', (e) => {
    if (e.target === screen || e.target.closest(PAGE_CONTROLS)) return;
    e.preventDefault();
    focusProgram();
  });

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
  // The directory lives in each instance's memory file system; IndexedDB
  // holds the files that count, one record per file, shared by every tab.
  // A file goes to the store when the program has written it (the program
  // waits for the commit) or when it is uploaded; the directory is read from
  // the store before every listing and every read, so another tab's saves are
  // there and no tab ever writes back a copy it did not make.
  const DB_NAME = 'velmora-files', DB_STORE = 'files';
  let database = null;
  let pendingWrites = 0;       // store transactions not yet committed
  let writesDone = [];         // waiting for pendingWrites to reach 0
  function openDatabase() {
    if (database) return database;
    database = new Promise((resolve, reject) => {
      const request = indexedDB.open(DB_NAME, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(DB_STORE);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    database.catch(() => { database = null; });
    return database;
  }
  function transactionDone(tx) {
    return new Promise((resolve, reject) => { tx.oncomplete = resolve; tx.onerror = tx.onabort = () => reject(tx.error); });
  }
  function requestDone(request) {
    return new Promise((resolve, reject) => { request.onsuccess = () => resolve(request.result); request.onerror = () => reject(request.error); });
  }
  // Fills the directory from the store, file by file.
  async function loadFiles(FS) {
    const tx = (await openDatabase()).transaction(DB_STORE, 'readonly');
    const store = tx.objectStore(DB_STORE);
    const [names, records] = await Promise.all([requestDone(store.getAllKeys()), requestDone(store.getAll())]);
    names.forEach((name, i) => FS.writeFile(FILES_DIR + '/' + name, records[i]));
  }
  // Resolves once the record is committed; a failure is reported, and the
  // file stays in this tab's directory only.
  async function storeFile(name, bytes) {
    ++pendingWrites;
    try {
      const tx = (await openDatabase()).transaction(DB_STORE, 'readwrite');
      tx.objectStore(DB_STORE).put(bytes, name);
      await transactionDone(tx);
      return true;
    } catch (error) {
      const full = error && error.name === 'QuotaExceededError';
      say((full ? "The browser's store is full: " : 'The browser did not keep ') + name +
          (full ? ' is kept only until this page closes.' : ': ' + error));
      return false;
    } finally {
      if (--pendingWrites === 0) writesDone.splice(0).forEach((done) => done());
    }
  }
  function whenStored() {
    return pendingWrites === 0 ? Promise.resolve() : new Promise((done) => writesDone.push(done));
  }
  // While a file is on its way to the store, leaving the page asks first.
  window.addEventListener('beforeunload', (e) => {
    if (pendingWrites === 0) return;
    e.preventDefault();
    e.returnValue = '';
  });
  // The store's name for a path the program wrote: a file of the directory, or null.
  function storedName(FS, path) {
    const absolute = path.startsWith('/') ? path : FS.cwd().replace(/\/$/, '') + '/' + path;
    const parts = absolute.split('/');
    const name = parts.pop();
    return parts.join('/') === FILES_DIR && name && name !== '.' && name !== '..' ? name : null;
  }
  // The program's safe write replaced path: it sleeps until the store holds
  // the file (or has refused it, which is reported), then goes on.
  function fileWritten(instance, path, wakeUp) {
    const FS = instance.module.FS;
    const name = storedName(FS, path);
    const stored = name ? storeFile(name, FS.readFile(FILES_DIR + '/' + name)) : Promise.resolve(false);
    stored.then(() => {
      showFiles();
      resume(wakeUp, 0);
    });
  }
  // The program is about to list or read: its directory takes the store's
  // files first (every tab's latest saves), then it goes on.
  function filesWanted(instance, wakeUp) {
    loadFiles(instance.module.FS).catch((error) => say('The browser did not give the files: ' + error))
      .then(() => resume(wakeUp, 0));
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
  document.getElementById('files-panel').addEventListener('toggle', async (e) => {
    if (!e.target.open || !current || !current.module) return;
    await loadFiles(current.module.FS).catch(() => {});
    showFiles();
  });
  function downloadBytes(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  function downloadFile(name) {
    downloadBytes(name, current.module.FS.readFile(FILES_DIR + '/' + name), 'application/octet-stream');
  }
  // Only the name of an upload is kept; what it holds is the program's to
  // judge, as on the desktop. Null: taken; else why not.
  function uploadRefusal(name, size) {
    if (!name) return 'it has no file name';
    if (!UPLOAD_NAME.test(name)) return 'not a relation file (.REL) or a picture (.PCX)';
    if (size > MAX_UPLOAD_BYTES) {
      return `${(size / (1 << 20)).toFixed(1)} MB, more than the ${MAX_UPLOAD_BYTES >> 20} MB limit`;
    }
    return null;
  }
  function uploadName(name) {
    const base = name.split(/[\\/]/).pop();
    return base && base !== '.' && base !== '..' ? base : null;
  }
  async function uploadFiles(files) {
    if (!current || !current.module) return;
    const taken = [], refused = [];
    for (const file of files) {
      const name = uploadName(file.name);
      const refusal = uploadRefusal(name, file.size);
      if (refusal) {
        refused.push(`${file.name} (${refusal})`);
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      // The store first: a listing meanwhile reads it and must find the new file.
      const kept = await storeFile(name, bytes);
      current.module.FS.writeFile(FILES_DIR + '/' + name, bytes);
      if (kept) taken.push(name);
      else refused.push(`${name} (kept in this tab only: the browser's store refused it)`);
    }
    const lines = [];
    if (taken.length) lines.push('Uploaded ' + taken.join(', '));
    for (const r of refused) lines.push('Not taken: ' + r);
    say(lines.join('\n'));
    showFiles();
    focusProgram();
  }
  document.getElementById('upload').addEventListener('change', (e) => {
    uploadFiles(Array.from(e.target.files)).then(() => { e.target.value = ''; });
  });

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
  // One key as if pressed and let go, with Ctrl held or not (the key bar, a soft keyboard).
  function sendKey(code, typed, ctrl) {
    send({ kind: EVENT.KEY, shift: ctrl ? SHIFT.CTRL : 0, typed: typed ? typed.codePointAt(0) : 0, code });
    if (ctrl) send({ kind: EVENT.SHIFT, shift: 0 });
  }
  function onKeyDown(e) {
    startAudio();
    if (BROWSER_KEYS.has(e.code)) return;
    // The way out to the page's own controls; Tab itself is the program's.
    if (e.code === 'F10' && e.ctrlKey) {
      e.preventDefault();
      document.getElementById('help-button').focus();
      return;
    }
    // A soft keyboard's characters come as input events (below).
    if (e.isComposing || e.key === 'Unidentified' || e.key === 'Process') return;
    e.preventDefault();
    const code = e.code || CODE_OF_KEY[e.key] || '';
    if (code === 'ShiftLeft' || code === 'ShiftRight') heldShiftKeys.add(code);
    if (code === 'Enter' && e.altKey) return toggleFullScreen();
    const chars = Array.from(e.key);
    const typed = chars.length === 1 ? chars[0].codePointAt(0) : 0;
    send({ kind: EVENT.KEY, shift: shiftState(e), typed, code });
  }
  function onKeyUp(e) {
    heldShiftKeys.delete(e.code);
    send({ kind: EVENT.SHIFT, shift: shiftState(e) });
  }
  function onBlur() {
    heldShiftKeys = new Set();
    send({ kind: EVENT.SHIFT, shift: 0 });
  }
  for (const target of [screen, touchKeys]) {
    target.addEventListener('keydown', onKeyDown);
    target.addEventListener('keyup', onKeyUp);
    target.addEventListener('blur', onBlur);
  }
  // What a soft keyboard typed; the input stays empty.
  touchKeys.addEventListener('input', (e) => {
    if (e.inputType === 'deleteContentBackward') sendKey('Backspace', null, false);
    else if (e.data) for (const ch of Array.from(e.data)) sendKey('', ch, false);
    touchKeys.value = '';
  });

  // Where the pointer was sent last, as fractions of the picture across and
  // down: a click from a tap or the key bar happens there.
  let pointerSent = { x: 0.5, y: 0.5 };
  function pointerAt(clientX, clientY) {
    const r = box.getBoundingClientRect();  // the picture; the canvases may reach beyond it
    return { x: (clientX - r.left) / r.width, y: (clientY - r.top) / r.height };
  }
  function sendMoveTo(clientX, clientY, shift) {
    pointerSent = pointerAt(clientX, clientY);
    send({ kind: EVENT.MOVE, shift, ...pointerSent });
  }
  function sendMove(e) { sendMoveTo(e.clientX, e.clientY, shiftState(e)); }
  // A button change carries its own position: the press is where it happened.
  function sendButton(e, button, down) {
    pointerSent = pointerAt(e.clientX, e.clientY);
    send({ kind: EVENT.BUTTON, shift: shiftState(e), button, down, ...pointerSent });
  }
  // A press and release of button where the pointer is (taps, the key bar).
  function sendClick(button) {
    send({ kind: EVENT.BUTTON, shift: 0, button, down: true, ...pointerSent });
    send({ kind: EVENT.BUTTON, shift: 0, button, down: false, ...pointerSent });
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

  // --- touch: a tap is the left button and brings up the soft keyboard, a
  // long press the right button, a drag moves the pointer ---------------------
  function useTouch() {
    if (!document.body.classList.contains('touch')) document.body.classList.add('touch');
  }
  if (window.matchMedia && matchMedia('(pointer: coarse)').matches) useTouch();
  let touch = null;            // { id, x, y, moved, long, timer }
  function touchOf(e) {
    return touch && Array.from(e.changedTouches).find((t) => t.identifier === touch.id);
  }
  screen.addEventListener('touchstart', (e) => {
    e.preventDefault();        // no mouse events after it
    useTouch();
    startAudio();
    if (touch) return;
    const t = e.changedTouches[0];
    sendMoveTo(t.clientX, t.clientY, 0);
    touch = { id: t.identifier, x: t.clientX, y: t.clientY, moved: false, long: false, timer: 0 };
    const pressed = touch;
    touch.timer = setTimeout(() => { pressed.long = true; sendClick(BUTTON.right); }, LONG_PRESS_MS);
  }, { passive: false });
  screen.addEventListener('touchmove', (e) => {
    e.preventDefault();
    const t = touchOf(e);
    if (!t) return;
    if (Math.hypot(t.clientX - touch.x, t.clientY - touch.y) > TAP_SLOP_PX) {
      touch.moved = true;
      clearTimeout(touch.timer);
    }
    sendMoveTo(t.clientX, t.clientY, 0);
  }, { passive: false });
  const endTouch = (e) => {
    e.preventDefault();
    const t = touchOf(e);
    if (!t) return;
    clearTimeout(touch.timer);
    const tapped = !touch.moved && !touch.long && e.type === 'touchend';
    touch = null;
    if (!tapped) return;
    sendClick(BUTTON.left);
    touchKeys.focus({ preventScroll: true });
  };
  screen.addEventListener('touchend', endTouch, { passive: false });
  screen.addEventListener('touchcancel', endTouch, { passive: false });
  // The key bar: a press keeps the keys (and the soft keyboard) where they are.
  const keyBar = document.getElementById('key-bar');
  keyBar.addEventListener('pointerdown', (e) => { if (e.target.closest('button')) e.preventDefault(); });
  keyBar.addEventListener('click', (e) => {
    const key = e.target.closest('button');
    if (!key) return;
    startAudio();
    if (key.dataset.button) sendClick(BUTTON[key.dataset.button]);
    else sendKey(key.dataset.code, key.dataset.char || null, key.dataset.ctrl === '1');
  });

  // --- share links and pictures --------------------------------------------------
  function base64url(bytes) {
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  // The record a link carries; a damaged one is handed over as it stands, for
  // Retrieve to judge.
  function linkRecord(fragment) {
    const text = fragment.slice(SHARE_PREFIX.length);
    try {
      if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('not base64url');
      return Uint8Array.from(atob(text.replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0));
    } catch (e) {
      return new TextEncoder().encode(decodeURIComponent(text));
    }
  }
  let shareLink = '';
  async function share() {
    const module = current && current.module;
    if (!module || !module._web_relation_record) {
      say('Share works in velmora: its settings go into the link.');
      return;
    }
    const at = module._web_relation_record();
    const record = module.HEAPU8.slice(at, at + RELATION_FILE_SIZE);
    shareLink = location.origin + location.pathname + SHARE_PREFIX + base64url(record);
    try {
      await navigator.clipboard.writeText(shareLink);
      say('The link to these settings is copied.');
    } catch (e) {
      say('Copy this link: ' + shareLink);
    }
    focusProgram();
  }
  document.getElementById('share').addEventListener('click', share);

  const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }
  function pngChunk(type, body) {
    const chunk = new Uint8Array(12 + body.length);
    const view = new DataView(chunk.buffer);
    view.setUint32(0, body.length);
    for (let i = 0; i < 4; ++i) chunk[4 + i] = type.charCodeAt(i);
    chunk.set(body, 8);
    view.setUint32(8 + body.length, crc32(chunk.subarray(4, 8 + body.length)));
    return chunk;
  }
  // An 8-bit RGB PNG of w x h pixels (rows unfiltered, zlib by the browser).
  async function encodePng(w, h, rgb) {
    const rows = new Uint8Array(h * (1 + 3 * w));
    for (let y = 0; y < h; ++y) rows.set(rgb.subarray(y * 3 * w, (y + 1) * 3 * w), y * (1 + 3 * w) + 1);
    const zlib = new Uint8Array(await new Response(new Blob([rows]).stream()
      .pipeThrough(new CompressionStream('deflate'))).arrayBuffer());
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, w);
    view.setUint32(4, h);
    header.set([8, 2, 0, 0, 0], 8);
    const signature = Uint8Array.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]);
    return new Blob([signature, pngChunk('IHDR', header), pngChunk('IDAT', zlib), pngChunk('IEND', new Uint8Array(0))],
                    { type: 'image/png' });
  }
  let picturesSaved = 0;
  async function savePicture() {
    const module = current && current.module;
    if (!module || !module._web_screen_picture) return;
    const at = module._web_screen_picture() >> 2;
    const w = module.HEAP32[at], h = module.HEAP32[at + 1], rgbAt = module.HEAPU32[at + 2];
    const png = await encodePng(w, h, module.HEAPU8.slice(rgbAt, rgbAt + w * h * 3));
    const name = current.name + '-' + String(++picturesSaved).padStart(3, '0') + '.png';
    downloadBytes(name, png, 'image/png');
    say('The screen is saved as ' + name + '.');
    focusProgram();
  }
  document.getElementById('save-picture').addEventListener('click', savePicture);

  // --- the text screen as text, for screen readers -----------------------------
  // One element a line, and only the lines that changed are rewritten, so a
  // screen reader reads what changed rather than the whole screen each time.
  const TEXT_ROWS = 25;
  const textLines = Array.from({ length: TEXT_ROWS }, () => textScreenRegion.appendChild(document.createElement('div')));
  function showTextScreen(instance) {
    const module = instance.module;
    if (instance !== current || !module || !module._web_screen_is_text) return;
    const lines = module._web_screen_is_text() ? module.UTF8ToString(module._web_text_screen_utf8()).split(/(?<=\n)/)
                                               : [instance.name + ' shows a picture.'];
    textLines.forEach((line, i) => {
      const text = lines[i] || '';
      if (line.textContent !== text) line.textContent = text;
    });
  }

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
      name, args, parent, module: null, running: false,
      queue: [], waiting: false, sleeper: null, shownW: 0, shownH: 0,
      inputArrived() {
        const s = instance.sleeper;
        if (s && s.wakeOnInput) { instance.sleeper = null; clearTimeout(s.timer); resume(s.wakeUp, 0); }
      },
    };
    instance.webPage = {
      nextEvent: () => instance.queue.shift(),
      present: (frame) => present(instance, frame),
      cursor: (lines) => showCursor(instance, lines),
      yieldTurn: (wakeUp) => { turnWaiters.push(() => resume(wakeUp, 0)); turn.port2.postMessage(0); },
      sleep: (ms, wakeOnInput, wakeUp) => {
        if (wakeOnInput && instance.queue.length) { turnWaiters.push(() => resume(wakeUp, 0)); turn.port2.postMessage(0); return; }
        const s = { wakeOnInput, wakeUp, timer: 0 };
        s.timer = setTimeout(() => { if (instance.sleeper === s) instance.sleeper = null; resume(wakeUp, 0); }, ms);
        instance.sleeper = s;
      },
      tone,
      spawn: (path, childArgs, wakeUp) => spawnChild(instance, path, childArgs, wakeUp),
      noteWaiting: (waiting) => {
        if (waiting && !instance.waiting) showTextScreen(instance);
        instance.waiting = waiting;
        if (waiting) warmUpWhileWaiting(instance);
      },
      fileWritten: (path, wakeUp) => fileWritten(instance, path, wakeUp),
      filesWanted: (wakeUp) => filesWanted(instance, wakeUp),
    };
    return instance;
  }

  // Draws what changed: the picture's changed rectangle, the pointer alone (the
  // pointer canvas is clear but for it). A picture of a new size comes whole.
  let pointerShown = null;  // { x, y, w, h } on the pointer canvas
  let presentedBy = null;   // the instance whose pointer that is
  function present(instance, frame) {
    if (instance !== current) return;
    const { w, h } = frame;
    // A program that takes the canvases over (a child, or its parent again)
    // knows nothing of the other's pointer on them.
    let pointerChanged = frame.pointerChanged || instance !== presentedBy;
    presentedBy = instance;
    if (pictureW !== w || pictureH !== h) {
      // The box depends on the picture's width alone, and working it out
      // again costs a layout of the page: a change between modes of one
      // width (the text screen and the 640-pixel modes) goes without.
      const widthChanged = pictureW !== w;
      pictureW = w;
      pictureH = h;
      if (w > screen.width || h > screen.height) {
        // Growing clears both canvases: the pointer is drawn again.
        screen.width = pointer.width = Math.max(screen.width, w);
        screen.height = pointer.height = Math.max(screen.height, h);
        pointerShown = null;
        pointerChanged = true;
      }
      fitCanvases();
      if (widthChanged) layout();
    }
    if (frame.rows) {
      screenContext.putImageData(new ImageData(frame.rows, w, frame.changedH), 0, frame.y, frame.x, 0, frame.changedW,
                                 frame.changedH);
    }
    if (pointerChanged) showPointer(frame);
    instance.lastPresentMs = performance.now();
    if (!firstScreenMs) firstScreenMs = instance.lastPresentMs;
  }
  // Once a page, the first time velmora waits for input with the browser
  // idle: the browser compiles the code of a plot then rather than in the
  // first plot (web_warm_up.cpp). A wait that has ended by then (the user
  // was quicker) leaves it to the next.
  let warmUp = 'due';  // 'asked' while the browser has yet to call back, then 'done'
  let warmUpMs = 0;    // what it took, for the benchmark
  function warmUpWhileWaiting(instance) {
    if (warmUp !== 'due' || !instance.module._web_warm_up) return;
    warmUp = 'asked';
    const later = window.requestIdleCallback || ((f) => setTimeout(f, 0));
    later(() => {
      if (!instance.running || !instance.waiting || instance !== current) {
        warmUp = 'due';
        return;
      }
      const start = performance.now();
      instance.module._web_warm_up();
      warmUpMs = performance.now() - start;
      warmUp = 'done';
    }, { timeout: 500 });
  }
  // Both canvases scaled so that their top-left pictureW x pictureH pixels
  // fill the box, which hides the rest (page.css sizes them by the box's two
  // properties; only one that changed is set, a mode change mostly changes
  // the height alone).
  const canvasSize = { '--canvas-width': '', '--canvas-height': '' };
  function fitCanvases() {
    const size = { '--canvas-width': (100 * screen.width / pictureW) + '%',
                   '--canvas-height': (100 * screen.height / pictureH) + '%' };
    for (const name in size) {
      if (canvasSize[name] === size[name]) continue;
      canvasSize[name] = size[name];
      box.style.setProperty(name, size[name]);
    }
  }
  // The text cursor's lines, over both canvases, blinking as an animation
  // the browser plays by itself: an idle program sleeps through the blinks.
  const cursorLines = document.getElementById('cursor');
  let cursorBlink = null;
  function showCursor(instance, lines) {
    if (instance !== current) return;
    cursorLines.hidden = !lines.w;
    if (!lines.w) {
      // A blink left running on a hidden element would tick on the page's
      // thread; paused, it is there for the next cursor (every return from
      // the view) without being made again.
      if (cursorBlink) cursorBlink.pause();
      return;
    }
    const w = pictureW, h = pictureH;
    const style = cursorLines.style;
    style.left = (100 * lines.x / w) + '%';
    style.top = (100 * lines.y / h) + '%';
    style.width = (100 * lines.w / w) + '%';
    style.height = (100 * lines.h / h) + '%';
    style.background = '#' + lines.colour.toString(16).padStart(6, '0');
    if (!cursorBlink) {
      cursorBlink = cursorLines.animate([{ opacity: 1 }, { opacity: 1, offset: 0.5 }, { opacity: 0, offset: 0.5 },
                                         { opacity: 0 }], { duration: lines.periodMs, iterations: Infinity });
    }
    cursorBlink.currentTime = lines.phaseMs;
    if (cursorBlink.playState === 'paused') cursorBlink.play();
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

  // sharedRecord: the bytes of a share link, given to velmora as the file it opens.
  function start(name, args, parent, sharedRecord) {
    const instance = makeInstance(name, args, parent);
    const factory = FACTORIES[name]();
    current = instance;
    instance.running = true;
    document.getElementById('ended').hidden = true;
    factory({
      arguments: sharedRecord ? args.concat([SHARED_FILE]) : args,
      webPage: instance.webPage,
      print: (text) => console.log(name + ': ' + text),
      printErr: (text) => console.warn(name + ': ' + text),
      preRun: [(module) => {
        instance.module = module;
        const FS = module.FS;
        FS.mkdir(FILES_DIR);
        FS.chdir(FILES_DIR);
        if (sharedRecord) {
          FS.mkdir(SHARED_DIR);
          FS.writeFile(SHARED_FILE, sharedRecord);
        }
        module.addRunDependency('files');
        loadFiles(FS).catch((error) => say('No file store in this browser: ' + error))
          .finally(() => module.removeRunDependency('files'));
      }],
      onExit: (status) => ended(instance, status),
    }).then((module) => {
      instance.module = module;
      showFiles();
    });
    focusProgram();
    return instance;
  }

  async function ended(instance, status) {
    instance.running = false;
    tone(0);
    await whenStored();
    if (instance.parent) {
      const parent = instance.parent;
      current = parent;
      // The child's saves are in the store; the sleeping parent's directory is older.
      await loadFiles(parent.module.FS).catch(() => {});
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
    const child = start(name, args.slice(1), parent, null);
    child.wakeParent = wakeUp;
  }

  // --- start ------------------------------------------------------------------------
  const query = new URLSearchParams(location.search);
  const program = FACTORIES[query.get('program')] ? query.get('program') : 'velmora';
  const args = query.getAll('arg');
  // A share link opens velmora with its record; a reload afterwards starts afresh.
  const shared = program === 'velmora' && location.hash.startsWith(SHARE_PREFIX) ? linkRecord(location.hash) : null;
  if (shared) history.replaceState(null, '', location.pathname + location.search);
  for (const a of document.querySelectorAll('#programs a')) a.classList.toggle('current', a.dataset.program === program);
  document.getElementById('restart').addEventListener('click', () => start(program, args, null, null));
  layout();
  start(program, args, null, shared);
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('service_worker.js').catch(() => {});

  // For the page's tests and for anyone scripting the page.
  window.velmoraPage = {
    get program() { return current ? current.name : null; },
    // Milliseconds on the page's clock: the first picture, the last key or
    // button event, the last update of the canvases.
    timings: () => ({ firstScreenMs, warmUpMs, lastInputMs: current.lastInputMs, lastPresentMs: current.lastPresentMs }),
    idle: () => !!current && current.running && current.waiting && current.queue.length === 0,
    ended: () => !!current && !current.running,
    textScreen: () => current.module.UTF8ToString(current.module._web_text_screen_utf8()),
    // The picture shown, in its own pixels: the top-left w x h of each canvas.
    pictureSize: () => ({ w: pictureW, h: pictureH }),
    files: listFiles,
    tones: () => toneLog.slice(),
    readFile: (name) => Array.from(current.module.FS.readFile(FILES_DIR + '/' + name)),
    // Resolves when every file written so far is in the store.
    sync: () => whenStored().then(showFiles),
    shareLink: () => shareLink,
  };
})();
