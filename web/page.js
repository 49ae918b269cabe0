'use strict';
// The page around the browser build: turns the query string into the game's command line, shows a loading
// bar while the content downloads, keeps the save folder in IndexedDB (loaded before the game starts,
// written back after every frame in which the game saved), fetches what the menus do not need in the
// background (the game holds for it if it is needed first), and reports the run's end to whoever drives the page (window.broom).

(function () {
  const SAVE_DIR = '/save';
  // Options that name a file for the game to read: the page fetches it (same origin only) into the game's
  // file system first.
  const FETCHED = new Set(['touch-script', 'replay']);
  // Options that name a file the game writes: it stays in the page's file system, at /tmp/NAME.txt.
  const WRITTEN = new Set(['record']);
  // Options that make no sense in a page: its content and save folder are its own, it always has a window.
  const REFUSED = new Set(['content', 'save-dir', 'headless', 'screenshot']);
  // Options whose value is optional and joined with '=' on the command line.
  const JOINED = new Set(['autoplay']);

  const broom = {
    state: 'loading', // loading, running, finished, failed
    exitStatus: null,
    lines: [], // everything the game printed, standard output and log
    stats: null, // the '--stats' line, once the run is over
    savesWritten: 0, // save-folder syncs to IndexedDB that finished
    lateContent: false, // the background package has arrived
    holding: false, // the game waits for the background package
    holds: 0, // how many times it did
    heldFrames: 0, // animation frames spent waiting for it
    frames: 0,
  };
  window.broom = broom;

  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const message = document.getElementById('message');

  function showMessage(text) {
    message.hidden = false;
    message.textContent = text;
  }

  function fail(text) {
    broom.state = 'failed';
    loading.classList.add('done');
    showMessage(text);
    window.dispatchEvent(new CustomEvent('broom-finished'));
  }

  function commandLine() {
    const args = ['--content', '/content', '--save-dir', SAVE_DIR];
    const files = [];
    const problems = [];
    for (const [key, value] of new URLSearchParams(location.search)) {
      if (REFUSED.has(key)) {
        problems.push(`'${key}' cannot be used in the browser`);
      } else if (FETCHED.has(key)) {
        const url = new URL(value, location.href);
        if (url.origin !== location.origin) {
          problems.push(`'${key}' must name a file of this site`);
          continue;
        }
        const path = `/tmp/${key}.txt`;
        files.push({ url: url.href, path });
        args.push(`--${key}`, path);
      } else if (WRITTEN.has(key)) {
        args.push(`--${key}`, `/tmp/${key}.txt`);
      } else if (value === '') {
        args.push(`--${key}`);
      } else if (JOINED.has(key)) {
        args.push(`--${key}=${value}`);
      } else {
        args.push(`--${key}`, value);
      }
    }
    return { args, files, problems };
  }

  const { args, files, problems } = commandLine();
  if (problems.length) {
    fail(`Broomstorm: ${problems.join('; ')}.`);
    return;
  }

  let FS = null;
  let saveDirty = false;
  let syncing = false;

  // One sync at a time; a save made during a sync is written by the next one.
  function syncSaves() {
    if (!FS || syncing || !saveDirty) return;
    saveDirty = false;
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        console.warn(`Broomstorm: the save could not be stored in the browser (${error})`);
        saveDirty = true;
      } else {
        broom.savesWritten++;
      }
      syncSaves();
    });
  }

  // Marks the save folder changed whenever the game writes, renames or deletes a file in it.
  function watchSaveFolder() {
    const inSave = (path) => typeof path === 'string' && path.startsWith(SAVE_DIR + '/');
    const wrap = (name, pathOf) => {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        if (inSave(pathOf.apply(null, arguments))) saveDirty = true;
        return result;
      };
    };
    wrap('write', (stream) => stream && stream.path);
    wrap('truncate', (path) => (typeof path === 'string' ? path : ''));
    wrap('ftruncate', (fd) => {
      const stream = FS.getStream(fd);
      return stream && stream.path;
    });
    wrap('rename', (from, to) => (inSave(from) ? from : to));
    wrap('unlink', (path) => path);
  }

  function mountSaves() {
    FS = Module.FS;
    FS.mkdir(SAVE_DIR);
    FS.mount(FS.filesystems.IDBFS, {}, SAVE_DIR);
    Module.addRunDependency('saves');
    FS.syncfs(true, (error) => {
      if (error) console.warn(`Broomstorm: no saved data could be read from the browser (${error})`);
      watchSaveFolder();
      Module.removeRunDependency('saves');
    });
  }

  function fetchFiles() {
    for (const file of files) {
      const dependency = `fetch ${file.path}`;
      Module.addRunDependency(dependency);
      fetch(file.url)
        .then((response) => {
          if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
          return response.text();
        })
        .then((text) => Module.FS.writeFile(file.path, text))
        .catch((error) => console.warn(`Broomstorm: ${file.url} could not be fetched (${error.message})`))
        .finally(() => Module.removeRunDependency(dependency));
    }
  }

  function progress(text) {
    const match = /\((\d+)\/(\d+)\)/.exec(text);
    if (match) {
      const percent = Math.floor((100 * Number(match[1])) / Math.max(1, Number(match[2])));
      fill.style.width = `${percent}%`;
      loading.setAttribute('aria-valuenow', String(percent));
      loadingText.textContent = `Loading… ${percent}%`;
    }
  }

  // The late package (the battle's pictures and the second tune): fetched by the page once the menu runs, so
  // that its progress can be shown and a failure is known, then unpacked by its packager script, which takes
  // the bytes from getPreloadedPackage. The game is told when the files are there, or that they never will be.
  const LATE_TRIES = 3;
  const LATE_RETRY_MS = 2000;
  let lateBytes = null;
  const lateProgress = { loaded: 0, total: 0 };

  async function fetchLate() {
    const response = await fetch('late.data');
    if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
    // A compressed answer's length is not that of what it unpacks to.
    const encoded = response.headers.get('Content-Encoding');
    lateProgress.total = encoded ? 0 : Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    lateProgress.loaded = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      lateProgress.loaded += value.length;
      if (broom.holding) showHolding();
    }
    const bytes = new Uint8Array(lateProgress.loaded);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes.buffer;
  }

  function unpackLate() {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'late.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('late.js could not be loaded'));
      document.body.appendChild(script);
    });
  }

  async function loadLateContent() {
    Module.getPreloadedPackage = (name) => (name === 'late.data' ? lateBytes : null);
    let arrived = false;
    for (let attempt = 1; attempt <= LATE_TRIES && !arrived; attempt++) {
      try {
        lateBytes = await fetchLate();
        await unpackLate();
        arrived = true;
      } catch (error) {
        console.warn(`Broomstorm: the background content did not load (${error.message}), try ${attempt} of ${LATE_TRIES}`);
        if (attempt < LATE_TRIES) await new Promise((resolve) => setTimeout(resolve, LATE_RETRY_MS));
      }
    }
    lateBytes = null;
    broom.lateContent = arrived;
    if (broom.state === 'running') Module._broom_late_files(arrived ? 1 : 0);
  }

  // While the game holds for the late package, the loading bar shows how far it is.
  function showHolding() {
    const percent = lateProgress.total ? Math.floor((100 * lateProgress.loaded) / lateProgress.total) : 0;
    fill.style.width = `${percent}%`;
    loading.setAttribute('aria-valuenow', String(percent));
    loadingText.textContent = `Loading the battle… ${percent}%`;
  }

  const printLine = (text) => {
    broom.lines.push(text);
    if (text.startsWith('stats: ')) broom.stats = text;
    console.log(text);
  };

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: printLine,
    printErr: printLine,
    setStatus: (text) => {
      if (broom.state === 'loading') progress(text);
    },
    preRun: [mountSaves, fetchFiles],
    onRuntimeInitialized: () => {
      broom.state = 'running';
      loading.classList.add('done');
      document.getElementById('canvas').focus();
    },
    postRun: [
      () => {
        if (broom.state === 'running' && !broom.started) {
          fail(broom.lines.join('\n') || 'Broomstorm could not start.');
          return;
        }
        loadLateContent();
      },
    ],
    postMainLoop: () => {
      broom.frames++;
      if (broom.holding) broom.heldFrames++;
      syncSaves();
    },
    onRunStarted: () => {
      broom.started = true;
    },
    onHolding: (holding) => {
      broom.holding = holding;
      if (holding) broom.holds++;
      loading.classList.toggle('done', !holding);
      if (holding) showHolding();
    },
    onRunFinished: (status) => {
      broom.exitStatus = status;
      broom.state = 'finished';
      if (status !== 0) showMessage(broom.lines.slice(-20).join('\n'));
      // The game's exit button ends a run that no option bounded: say how to come back.
      else if (!args.includes('--frames') && !args.includes('--replay'))
        showMessage('Broomstorm has ended. Reload the page to play again.');
      syncSaves();
      const announce = () => {
        if (syncing || saveDirty) setTimeout(announce, 20);
        else window.dispatchEvent(new CustomEvent('broom-finished'));
      };
      announce();
    },
    onAbort: (what) => fail(`Broomstorm stopped: ${what}`),
  };

  // The content package first (it starts downloading at once), then the game, which waits for it.
  for (const src of ['content.js', 'broomstorm.js']) {
    const script = document.createElement('script');
    script.src = src;
    script.async = false;
    script.onerror = () => fail(`Broomstorm: ${src} could not be loaded.`);
    document.body.appendChild(script);
  }
})();
