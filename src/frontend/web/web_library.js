// The imports of web_frontend.cpp: each hands over to the page object that
// page.js gives every module instance as Module.webPage.
mergeInto(LibraryManager.library, {
  // Writes the event into web_frontend.cpp's WebEvent: six 32-bit integers
  // (kind, shift, typed, button, down, unused), two doubles (x, y as
  // fractions of the canvas), the key's code.
  web_next_event: function(event, codeSize) {
    var e = Module.webPage.nextEvent();
    if (!e) return 0;
    var words = event >> 2;
    HEAP32[words] = e.kind;
    HEAP32[words + 1] = e.shift || 0;
    HEAP32[words + 2] = e.typed || 0;
    HEAP32[words + 3] = e.button || 0;
    HEAP32[words + 4] = e.down ? 1 : 0;
    HEAP32[words + 5] = 0;
    HEAPF64[(event + 24) >> 3] = e.x || 0;
    HEAPF64[(event + 32) >> 3] = e.y || 0;
    stringToUTF8(e.code || '', event + 40, codeSize);
    return e.kind;
  },
  web_set_input_flag: function(flag) {
    Module.webPage.markInput = function() { HEAP32[flag >> 2] = 1; };
  },
  // Views into the module's memory, no copies: the page draws them at once.
  web_present: function(picture, w, h, x, y, changedW, changedH, pointerChanged, pointer, pointerX, pointerY,
                        pointerW, pointerH) {
    var rowBytes = w * 4;
    Module.webPage.present({
      w: w, h: h, x: x, y: y, changedW: changedW, changedH: changedH,
      // The changed rows, whole.
      rows: changedW ? new Uint8ClampedArray(HEAPU8.buffer, picture + y * rowBytes, changedH * rowBytes) : null,
      pointerChanged: !!pointerChanged,
      pointer: pointerW ? new Uint8ClampedArray(HEAPU8.buffer, pointer, pointerW * pointerH * 4) : null,
      pointerX: pointerX, pointerY: pointerY, pointerW: pointerW, pointerH: pointerH,
    });
  },
  web_cursor: function(x, y, w, h, colour, phaseMs, periodMs) {
    Module.webPage.cursor({ x: x, y: y, w: w, h: h, colour: colour, phaseMs: phaseMs, periodMs: periodMs });
  },
  web_yield__deps: ['$Asyncify'],
  web_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) { Module.webPage.yieldTurn(wakeUp); });
  },
  web_sleep__deps: ['$Asyncify'],
  web_sleep: function(ms, wakeOnInput) {
    return Asyncify.handleSleep(function(wakeUp) { Module.webPage.sleep(ms, !!wakeOnInput, wakeUp); });
  },
  web_now_ms: function() { return performance.now(); },
  web_time_of_day_cs: function() {
    var d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 100 + Math.floor(d.getMilliseconds() / 10);
  },
  web_tone: function(frequencyHz) { Module.webPage.tone(frequencyHz); },
  web_spawn__deps: ['$Asyncify'],
  web_spawn: function(path, args, count) {
    var list = [];
    for (var i = 0; i < count; ++i) list.push(UTF8ToString(HEAP32[(args >> 2) + i]));
    var dosPath = UTF8ToString(path);
    return Asyncify.handleSleep(function(wakeUp) { Module.webPage.spawn(dosPath, list, wakeUp); });
  },
  web_note_waiting: function(waiting) { Module.webPage.noteWaiting(!!waiting); },
  web_file_written__deps: ['$Asyncify'],
  web_file_written: function(hostPath) {
    var path = UTF8ToString(hostPath);
    return Asyncify.handleSleep(function(wakeUp) { Module.webPage.fileWritten(path, wakeUp); });
  },
  web_files_wanted__deps: ['$Asyncify'],
  web_files_wanted: function() {
    return Asyncify.handleSleep(function(wakeUp) { Module.webPage.filesWanted(wakeUp); });
  },
});
