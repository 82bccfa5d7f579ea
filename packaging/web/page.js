// Starts the game in the page and tells the player, in Italian, what is going
// on: loading, running, over, or broken. Written in plain old JavaScript so that
// an old browser, the kind without WebAssembly, still runs it far enough to say
// that it cannot play.
(function () {
  'use strict';

  var PROGRAM = 'mcm-mcd';
  var ANNOUNCE_DELAY = 100;   // ms the live region stays empty, so that screen readers see a change

  var TEXT = {
    loading: 'Caricamento del gioco…',
    preparing: 'Preparazione del gioco…',
    over: 'Il gioco è finito.',
    broken: 'Qualcosa è andato storto e il gioco si è fermato.',
    notDownloaded: 'Non è stato possibile scaricare il gioco. Controlla la connessione a Internet e riprova.',
    noWebAssembly: 'Questo browser non può far funzionare il gioco, perché non conosce WebAssembly. ' +
      'Apri la pagina con un browser aggiornato.',
    tooOld: 'Questo browser non può far funzionare il gioco: è troppo vecchio, o le sue impostazioni non ' +
      'permettono WebAssembly. Aggiornalo, o apri la pagina con un altro browser aggiornato.',
    homeScreen: 'Su questo iPad Safari cancella il record dopo sette giorni senza visite. Per tenerlo, ' +
      'aggiungi la pagina alla schermata Home (Condividi, poi Aggiungi alla schermata Home) e gioca da lì.'
  };

  var body = document.body;
  var status = document.getElementById('stato');
  var progress = document.getElementById('avanzamento');
  var screen = document.getElementById('schermo');
  var liveRegion = document.getElementById('annuncio');
  var again = document.getElementById('ancora');
  var advice = document.getElementById('consiglio');

  function show(state, text) {
    body.setAttribute('data-stato', state);
    status.textContent = text;
  }

  // The game tells screen readers its news through here. Text set while the
  // region still waits joins what is waiting, so nothing said is lost.
  var waiting = null;
  window.mcmAnnuncia = function (text) {
    var news = String(text).trim();
    if (!news)
      return;
    if (waiting !== null) {
      waiting += ' ' + news;
      return;
    }
    waiting = news;
    liveRegion.textContent = '';
    window.setTimeout(function () {
      liveRegion.textContent = waiting;
      waiting = null;
    }, ANNOUNCE_DELAY);
  };

  var ended = false;
  function end(state, text, detail) {
    if (ended)
      return;
    ended = true;
    if (detail !== undefined)
      console.error(PROGRAM + ':', detail);
    show(state, text);
    status.focus();
  }

  // The runtime unwinds the program's stack by throwing 'unwind' when the
  // program waits (for a box, for the browser's storage); where that happens
  // in a promise's callback, it is no error of the page.
  window.addEventListener('unhandledrejection', function (event) {
    if (event.reason === 'unwind')
      event.preventDefault();
  });

  // A touch screen may have no keyboard: the page shows the keys a child
  // needs, and a tap on one reaches the game as that key pressed and
  // released on the canvas, just where a hardware key arrives. Tapping
  // keeps the focus on the canvas, so a hardware keyboard goes on working.
  var keys = document.getElementById('tasti');
  var KEYS = {
    cifre: ['1', '2', '3', '4', '5', '6', '7', '8', '9', '-', '0', 'Backspace', 'Enter'],
    lettere: 'abcdefghijklmnopqrstuvwxyzàèéìòù\''.split('').concat(['Shift', 'Backspace', ' ', 'Enter'])
  };
  var KEY_SIGNS = { '-': '−', Backspace: '⌫', Enter: 'Invio', ' ': 'spazio', Shift: '⇧' };
  var KEY_NAMES = { '-': 'meno', Backspace: 'cancella', Enter: 'invio', ' ': 'spazio', '\'': 'apostrofo',
    Shift: 'maiuscola' };
  var KEY_CLASSES = { Enter: 'invio', ' ': 'spazio' };
  var PRESSED_MS = 120;
  var capital = false;

  function isTouchScreen() {
    return navigator.maxTouchPoints > 0 ||
      (typeof window.matchMedia === 'function' && window.matchMedia('(any-pointer: coarse)').matches);
  }

  function keyButton(key) {
    var button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('data-tasto', key);
    button.textContent = KEY_SIGNS[key] || key;
    if (KEY_NAMES[key])
      button.setAttribute('aria-label', KEY_NAMES[key]);
    if (KEY_CLASSES[key])
      button.className = KEY_CLASSES[key];
    return button;
  }

  function showCapitals(on) {
    capital = on;
    Array.prototype.forEach.call(keys.querySelectorAll('button[data-tasto]'), function (button) {
      var key = button.getAttribute('data-tasto');
      if (key === 'Shift')
        button.setAttribute('aria-pressed', on ? 'true' : 'false');
      else if (key.length === 1)
        button.textContent = KEY_SIGNS[key] || (on ? key.toUpperCase() : key);
    });
  }

  // The game calls this as the focus moves: 'lettere' while a box asks for
  // a text, 'cifre' otherwise. A name begins with a capital.
  window.mcmTasti = function (mode) {
    if (!KEYS[mode] || keys.getAttribute('data-modo') === mode)
      return;
    keys.setAttribute('data-modo', mode);
    keys.textContent = '';
    KEYS[mode].forEach(function (key) {
      keys.appendChild(keyButton(key));
    });
    showCapitals(mode === 'lettere');
  };

  function sendKey(key) {
    var init = { key: key, bubbles: true, cancelable: true };
    screen.dispatchEvent(new KeyboardEvent('keydown', init));
    // Released in a task of its own, as a real key is: a box the press
    // opened waits for the release.
    window.setTimeout(function () {
      screen.dispatchEvent(new KeyboardEvent('keyup', init));
    }, 0);
  }

  function tapKey(event) {
    var button = event.target.closest('button[data-tasto]');
    if (!button)
      return;
    var key = button.getAttribute('data-tasto');
    if (key === 'Shift') {
      showCapitals(!capital);
      return;
    }
    var letter = key.length === 1 && key.toUpperCase() !== key;
    sendKey(capital && letter ? key.toUpperCase() : key);
    if (letter)
      showCapitals(false);
    button.classList.add('premuto');
    window.setTimeout(function () {
      button.classList.remove('premuto');
    }, PRESSED_MS);
  }

  function setUpKeys() {
    if (!isTouchScreen())
      return;
    body.setAttribute('data-tocco', '');
    window.mcmTasti('cifre');
    keys.addEventListener('mousedown', function (event) {
      event.preventDefault();   // the focus stays where the keys are sent
    });
    keys.addEventListener('click', tapKey);
  }

  // A screen too small for the window and its keys (a phone) gets the page
  // laid out wider and scaled down whole by the browser, as any wide page
  // is: the canvas keeps its size in CSS pixels, Qt draws it at the
  // screen's own resolution (it takes the page's scale into its pixel
  // ratio) and a tap lands where the finger is. Done while the game loads:
  // Qt places its screen where the canvas is in the page, and a box it
  // has opened would not follow the canvas.
  var viewport = document.querySelector('meta[name="viewport"]');

  // The screen in CSS pixels at the scale of 1, whatever the page's scale.
  function screenRoom() {
    var view = window.visualViewport;
    if (!view)
      return { width: window.innerWidth, height: window.innerHeight };
    return { width: view.width * view.scale, height: view.height * view.scale };
  }

  function fitToScreen() {
    var page = document.querySelector('main');
    var room = screenRoom();
    var scale = Math.min(room.width / page.offsetWidth, room.height / page.offsetHeight);
    if (scale >= 1) {
      viewport.setAttribute('content', 'width=device-width, initial-scale=1');
      return;
    }
    scale = Math.floor(scale * 1000) / 1000;
    viewport.setAttribute('content', 'width=' + Math.ceil(room.width / scale) + ', initial-scale=' + scale);
  }

  // The game calls this as it stops for good (an abort follows): that end is
  // the normal one, the player's own choice.
  window.mcmFinePartita = function () {
    end('finito', TEXT.over);
  };

  function expectedBytes(response) {
    var stamped = document.querySelector('meta[name="mcm-wasm-bytes"]');
    var bytes = stamped ? Number(stamped.content) : NaN;
    if (bytes > 0)
      return bytes;
    // Content-Length counts the compressed bytes when the server compresses.
    if (!response.headers.get('Content-Encoding'))
      return Number(response.headers.get('Content-Length')) || 0;
    return 0;
  }

  function showProgress(received, total) {
    if (!(total > 0))
      return;   // the bar stays indeterminate
    var share = Math.min(received / total, 1);
    progress.max = 1;
    progress.value = share;
    status.textContent = TEXT.loading + ' ' + Math.floor(share * 100) + '%';
  }

  // The response again, its bytes counted on their way to the compiler.
  function counted(response) {
    var total = expectedBytes(response);
    if (!response.body || typeof ReadableStream !== 'function')
      return response;
    var reader = response.body.getReader();
    var received = 0;
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            status.textContent = TEXT.preparing;
            controller.close();
            return;
          }
          received += chunk.value.byteLength;
          showProgress(received, total);
          controller.enqueue(chunk.value);
        });
      },
      cancel: function (reason) {
        return reader.cancel(reason);
      }
    });
    return new Response(stream, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  }

  // The game's files of this page's build, never another build's, whatever a
  // cache kept: package.sh writes the build into the page.
  function ofThisBuild(file) {
    var stamped = document.querySelector('meta[name="mcm-build"]');
    var build = stamped ? stamped.content : '';
    return /^[0-9a-z]+$/.test(build) ? file + '?v=' + build : file;
  }

  function DownloadError(message) {
    this.name = 'DownloadError';
    this.message = message;
  }

  // Compiles while it downloads where the browser can.
  function compileProgram() {
    var file = ofThisBuild(PROGRAM + '.wasm');
    return fetch(file).then(function (response) {
      if (!response.ok)
        throw new DownloadError(file + ': HTTP ' + response.status);
      var body = counted(response);
      var isWasm = /^application\/wasm\b/.test(response.headers.get('Content-Type') || '');
      if (isWasm && typeof WebAssembly.compileStreaming === 'function')
        return WebAssembly.compileStreaming(body);
      return body.arrayBuffer().then(function (bytes) {
        return WebAssembly.compile(bytes);
      });
    }, function (error) {
      throw new DownloadError(file + ': ' + error);
    });
  }

  function loadRuntime() {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = ofThisBuild(PROGRAM + '.js');
      script.onload = resolve;
      script.onerror = function () {
        reject(new DownloadError(script.src));
      };
      document.head.appendChild(script);
    });
  }

  function fail(error) {
    if (error instanceof DownloadError)
      end('guasto', TEXT.notDownloaded, error.message);
    else
      end('guasto', TEXT.broken, error);
  }

  // Only served over the web: a file opened from disk has no worker.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol))
      return;
    navigator.serviceWorker.register('sw.js').then(askToKeepStorage, function (error) {
      console.warn(PROGRAM + ': no service worker:', error);
    });
  }

  // Once: some browsers ask the user, who should not be asked at every visit.
  function askToKeepStorage() {
    var key = PROGRAM + '.persist-asked';
    if (!navigator.storage || !navigator.storage.persist)
      return;
    try {
      if (localStorage.getItem(key))
        return;
      localStorage.setItem(key, '1');
    } catch (e) {
      return;   // storage refused altogether: nothing to keep
    }
    navigator.storage.persist().catch(function (error) {
      console.warn(PROGRAM + ': persistent storage:', error);
    });
  }

  // Knowing WebAssembly is not enough: a browser that does not know the
  // page's 'wasm-unsafe-eval' (Chrome before 97) refuses to compile it.
  function compilesHere() {
    var smallest = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]);
    try {
      return WebAssembly.compile(smallest).then(function () {
        return true;
      }, function () {
        return false;
      });
    } catch (e) {
      return Promise.resolve(false);
    }
  }

  // Safari on an iPad forgets a site's storage, the record with it, after
  // seven days without a visit, unless the page was opened from the Home
  // Screen.
  function adviseHomeScreen() {
    if (navigator.standalone === false && navigator.maxTouchPoints > 1) {
      advice.textContent = TEXT.homeScreen;
      body.setAttribute('data-consiglio', '');
    }
  }

  function isOurs(file) {
    try {
      return new URL(file, location.href).origin === location.origin;
    } catch (e) {
      return false;
    }
  }

  function isUnwinding(error) {
    return error === 'unwind' || (error !== null && typeof error === 'object' && error.name === 'ExitStatus');
  }

  function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      show('inadatto', TEXT.noWebAssembly);
      return;
    }
    adviseHomeScreen();
    again.addEventListener('click', function () {
      location.reload();
    });
    show('caricamento', TEXT.loading);
    compilesHere().then(function (compiles) {
      if (compiles)
        run();
      else
        show('inadatto', TEXT.tooOld);
    });
  }

  function run() {
    setUpKeys();
    fitToScreen();
    if (typeof window.matchMedia === 'function')
      window.matchMedia('(orientation: portrait)').addListener(fitToScreen);

    // Emscripten leaves the stack by throwing; from some of Qt's event handlers
    // that reaches the window, as does the abort that stops a finished game.
    // Any other error of the game's own code (not of an extension) stops it.
    window.addEventListener('error', function (event) {
      if (isUnwinding(event.error) || body.getAttribute('data-stato') === 'finito')
        event.preventDefault();
      else if (event.error instanceof WebAssembly.RuntimeError || isOurs(event.filename))
        end('guasto', TEXT.broken, event.error || event.message);
    });

    var program = compileProgram();
    Promise.all([program, loadRuntime()]).then(function () {
      window.createQtAppInstance({
        qtContainerElements: [screen],
        instantiateWasm: function (imports, receiveInstance) {
          program.then(function (module) {
            return WebAssembly.instantiate(module, imports).then(function (instance) {
              receiveInstance(instance, module);
            });
          }).catch(fail);
          return {};
        },
        onRuntimeInitialized: function () {
          show('gioco', '');
          keepForOffline();
        },
        onAbort: function (what) {
          end('guasto', TEXT.broken, what);
        },
        // Only when the runtime really ends: exit() also passes through quit
        // when main() merely returns to the browser while a box waits.
        onExit: function (code) {
          if (code === 0)
            end('finito', TEXT.over);
          else
            end('guasto', TEXT.broken, 'exit code ' + code);
        },
        // Errors Emscripten caught also end here.
        quit: function (code, reason) {
          if (!isUnwinding(reason))
            end('guasto', TEXT.broken, reason);
          throw reason;
        }
      }).catch(fail);
    }).catch(fail);
  }

  start();
})();
