// The page around the program: the download's progress, a clear message and a retry when a fetch
// fails, the canvas sized to the screen, audio started by the first touch, the later asset packages,
// and the one notice about storage. Loaded before the packages and the program.
(function () {
  'use strict';
  var chinese = /^zh/i.test(navigator.language || '');
  var TEXT = {
    loading: chinese ? '正在加载…' : '読み込み中…',
    failed: chinese ? '无法下载游戏数据。请检查网络连接。' : 'ゲームのデータをダウンロードできませんでした。通信状況を確認してください。',
    retry: chinese ? '重试' : '再試行',
    storageNone: chinese ? '此浏览器无法保存数据（例如无痕模式）。存档将不会被保留。'
                         : 'このブラウザではデータを保存できません（プライベートモードなど）。セーブは残りません。',
    soundFailed: chinese ? '无法下载音乐。点击此处重试。' : '音楽をダウンロードできませんでした。ここをタップすると再試行します。',
    storageFailed: chinese ? '存储空间已满，存档未能保存。' : '保存領域がいっぱいのため、セーブできませんでした。',
  };
  var statusBox = document.getElementById('status');
  var statusText = document.getElementById('status-text');
  var bar = document.querySelector('#bar > div');
  var notice = document.getElementById('notice');
  var canvas = document.getElementById('canvas');
  var told = false;

  function showError() {
    statusBox.className = 'error';
    statusText.textContent = TEXT.failed;
    bar.parentNode.style.display = 'none';
    if (!document.getElementById('retry')) {
      var b = document.createElement('button');
      b.id = 'retry';
      b.textContent = TEXT.retry;
      b.onclick = function () { location.reload(); };
      statusBox.appendChild(document.createElement('br'));
      statusBox.appendChild(b);
    }
  }

  // A fetch the program or its packages make that fails ends in the message and the retry, never a
  // blank page. The packages of emscripten report through these hooks.
  // ?lang=zh_CN picks the language. The rest only on this machine's own address (tests, a developer):
  // a link from elsewhere must not point the registration form at another service.
  var args = ['--data-dir', '/data', '--asset-dir', '/assets'];
  var query = new URLSearchParams(location.search);
  if (/^[a-z]{2}_[A-Z]{2}$/.test(query.get('lang') || '')) { args.push('--lang', query.get('lang')); }
  if (/^(127\.\d+\.\d+\.\d+|localhost|\[::1\])$/.test(location.hostname)) {
    [['service', '--playtime-service'], ['region', '--region'], ['clock', '--clock']].forEach(function (p) {
      if (query.get(p[0])) { args.push(p[1], query.get(p[0])); }
    });
  }
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (t) {
      if (!t) { return; }
      var m = t.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      statusText.textContent = TEXT.loading;
      if (m) { bar.style.width = (100 * m[1] / m[3]).toFixed(1) + '%'; }
    },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () {
      statusBox.style.display = 'none';
      loadLater('sound.js');
    },
    onAbort: function () { showError(); },
    vzStorageProblem: function (kind) {
      if (told) { return; }
      told = true;
      notice.textContent = kind === 'failed' ? TEXT.storageFailed : TEXT.storageNone;
      notice.style.display = 'block';
      setTimeout(function () { notice.style.display = 'none'; }, 8000);
    },
  };
  statusText.textContent = TEXT.loading;
  // A script that cannot be fetched, or a package whose data cannot (its loader throws), before the
  // game runs: the message and the retry. Music arriving later is retried quietly first.
  window.addEventListener('error', function (e) {
    var text = String(e.message || '');
    if (/sound\.data/.test(text)) { laterFailed(); return; }
    if ((e.target && e.target.tagName === 'SCRIPT') || !Module.calledRun) { showError(); }
  }, true);

  // Music and effects arrive while the title plays (the game goes on silent until then); a failure
  // there is retried, then told with a retry of its own.
  var laterAttempts = 0;
  function loadLater(src) {
    var s = document.createElement('script');
    s.src = src;
    s.onerror = function () { s.remove(); laterFailed(); };
    document.body.appendChild(s);
  }
  function laterFailed() {
    laterAttempts++;
    if (laterAttempts < 3) { setTimeout(function () { loadLater('sound.js'); }, 2000 * laterAttempts); return; }
    notice.textContent = TEXT.soundFailed;
    notice.style.display = 'block';
    notice.onclick = function () { notice.style.display = 'none'; laterAttempts = 0; loadLater('sound.js'); };
  }

  // Browsers start sound only after a gesture: the first touch resumes it, and the touch itself goes
  // on to the game (nothing here stops it).
  function resumeAudio() {
    var sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') { sdl.audioContext.resume(); }
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  // No page scrolling, zooming or long-press menus while playing.
  ['touchmove', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });

  // The game's state, for tests and bug reports.
  window.vzDumpState = function () {
    var p = Module._vz_page_dump_state();
    var text = Module.UTF8ToString(p);
    Module._free(p);
    return JSON.parse(text);
  };
})();
