// The planner's web page in a real browser: Debian's chromium, headless,
// driven with puppeteer-core. Every test compares what a user of the page
// gets with what vernier-plates plan gives for the same case, byte for byte:
// the JSON in #plan-json with --json, the downloads with --table, --csv and
// --svg, a bad field's message with the command's refusal (the lines of
// tests/bad_inputs.tsv, which the commands' own test holds them to). Prints one line a
// test and "N passed, N failed"; exit status 1 when any failed.
//
// The view at the machine (machine=1) is tested the same way: the steps it
// shows are those of --steps, stepped by click and by every pedal key, kept
// across a reload per plan, offline once served, and legible at phone and
// tablet sizes in both orientations.
//
// Both views are laid out at every screen from a 320 px phone to a tablet,
// both ways round: nothing may stand out of the screen or be cut off, every
// drawing within its box, every box that scrolls reached by the keyboard
// and named; and axe-core finds no fault of accessibility in either.
//
//   node page_test.js --site build-web/site --plates build/plates/vernier-plates
//        [--out DIR] [--screenshot docs/web-page.png] [--machine-shots docs/]
//        [--chromium PATH] [--only TEXT]
//
// --only runs the tests whose names hold TEXT.
// The browser is found from --chromium, else $VERNIER_CHROMIUM, else chromium
// on the PATH.
'use strict';
const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const axe = require('axe-core');
const { inkPixels } = require('./png_ink');

const PLAN_TIMEOUT_MS = 30000;

// The cases compared with the command line, as query strings of the page.
const CASES = [
  { name: 'standard circle (360 on a 40:1 head)', query: 'n=360&ratio=40&diameter=150' },
  { name: 'two plates on the spindle (360)', query: 'n=360&diameter=150' },
  {
    name: 'two plates on a 40:1 head (21600)',
    query: 'n=21600&ratio=40&diameter=150&drill=3&web=1',
  },
  {
    name: 'tolerance plan (127 on a 40:1 head within 10")',
    query: 'n=127&ratio=40&diameter=150&tolerance=10',
  },
  { name: 'no plan (127 on the spindle, exact)', query: 'n=127&diameter=150&have=none' },
  { name: 'inches, own plates (100 on a 40:1 head)', query: 'n=100&ratio=40&diameter=6&inch=1&have=17,19,23' },
  { name: 'inches, the default drill and web in mm (360 on the spindle)', query: 'n=360&diameter=6&inch=1' },
  { name: 'differential indexing (127 on the bs head)', query: 'n=127&head=bs' },
  {
    name: 'every method side by side (127 on the bs head, 150 mm, within 10")',
    query: 'n=127&head=bs&diameter=150&tolerance=10',
  },
  {
    name: 'compound indexing (69 on one plate of the bs head)',
    query: 'n=69&head=bs&have=21,23,27,29,31,33&method=compound',
  },
  { name: 'steps of an angle (37d30m on the bs head)', query: 'angle=37d30m&head=bs&diameter=150' },
];

// The cases whose downloads are compared, byte for byte: the table of
// plates on the spindle, a dividing head's table with its turns, one within
// a tolerance, and lengths in inches, whose drawings hold coordinates that
// lie on an exact tie of their last printed digit (the START mark's radius
// of a 1/8 in drill is 2.3875 mm). The command and the page work every
// coordinate from the same fixed-point sine in double, so they print the
// same digits, ties and all.
const DOWNLOAD_CASES = [
  { query: 'n=360&diameter=150' },
  { query: 'n=21600&ratio=40&diameter=150' },
  { query: 'n=127&ratio=40&diameter=150&tolerance=10' },
  { query: 'n=21600&ratio=40&diameter=6&drill=0.125&web=0.04&inch=1' },
  { query: 'n=360&diameter=3.5&drill=0.125&inch=1' },
  // One plate drilled all round: its drilling list and drawing, and no
  // table, which only a pair of plates has.
  { query: 'n=7&ratio=40&diameter=150&have=none', table: false },
  { query: 'n=61&head=bs&diameter=150&method=plate', table: false },
];

// Cases whose console text names an option, which the page says as its
// field: what the page says instead; none: no plan serves.
const PAGE_WORDS_CASES = [
  { query: 'n=127&head=bs', says: 'No plates to drill (no pitch circle given), exact' },
  { query: 'n=127&head=rotary90&dial=none', says: 'give a pitch circle to plan plates to drill', none: true },
  { query: 'n=127&head=bs&method=vernier', says: 'No plan: give a pitch circle to plan plates to drill', none: true },
  { query: 'n=127&head=bs&method=dial', says: "No plan: the head has no dial (give one under Crank's dial)", none: true },
  {
    query: 'n=127&ratio=40&method=differential',
    says: 'No plan: differential indexing needs a dividing head with change gears (bs, or change gears given)',
    none: true,
  },
  {
    query: 'n=127&head=bs&gears=none&method=differential',
    says: 'No plan: no change gears (give them under Change gears)',
    none: true,
  },
  { query: 'n=127&diameter=150&have=none', says: '  a tolerance of 47.37 seconds of arc\n', none: true },
  { query: 'n=127&diameter=150&have=none', says: 'largest error (the tolerance it needs)\n', none: true },
];

// An option of the command named in a text, where it is not a whole
// command to run ("To write it: vernier-plates plan ... --table").
function namesAnOption(line) {
  return /--[a-z]/.test(line) && !line.includes('vernier-plates ');
}

// How two texts differ: "same", else where they first differ.
function compareTexts(got, want) {
  if (got.equals(want)) return 'same';
  let i = 0;
  while (i < got.length && i < want.length && got[i] === want[i]) i++;
  const line = got.subarray(0, i).toString('latin1').split('\n').length;
  const around = (t) => JSON.stringify(t.subarray(Math.max(0, i - 20), i + 20).toString('latin1'));
  return `line ${line}: ${around(got)} where the command has ${around(want)}`;
}

// The page's own name, which its title gives after what the plan is.
const PAGE_NAME = 'Dividing head planner';

function parseArguments(argv) {
  const options = { out: path.join(os.tmpdir(), 'vernier-web-test') };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!['site', 'plates', 'out', 'screenshot', 'machine-shots', 'chromium', 'only'].includes(key) ||
        i + 1 >= argv.length) {
      throw new Error(`unknown or incomplete option ${argv[i]}`);
    }
    options[key] = key === 'only' ? argv[i + 1] : path.resolve(argv[i + 1]);
  }
  if (!options.site || !options.plates) throw new Error('--site and --plates are needed');
  return options;
}

function findChromium(given) {
  if (given) return given;
  if (process.env.VERNIER_CHROMIUM) return process.env.VERNIER_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        // not here
      }
    }
  }
  throw new Error('chromium not found: install it (tools/install-deps.sh) or set VERNIER_CHROMIUM');
}

// The command line of vernier-plates plan for a query string of the page.
function commandFor(query) {
  const q = new URLSearchParams(query);
  const args = q.has('n') ? ['plan', q.get('n')] : ['plan'];
  for (const name of ['ratio', 'diameter', 'drill', 'web', 'tolerance', 'have', 'head', 'gears',
                      'dial', 'method', 'angle', 'count']) {
    if (q.has(name)) args.push('--' + name, q.get(name));
  }
  if (q.has('inch')) args.push('--inch');
  return args;
}

// The command line of vernier-plates chart or design for a query string of
// the page's view of it: view=chart&head=bs is chart --head bs.
function toolCommandFor(query) {
  const q = new URLSearchParams(query);
  const args = [q.get('view')];
  for (const [name, value] of q) if (name !== 'view') args.push('--' + name, value);
  return args;
}

// The bytes a download link of the page gives, saved by the browser in dir.
async function downloaded(page, dir, link) {
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true });
  const done = new Promise((resolve, reject) => {
    session.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed') resolve(event.guid);
      else if (event.state === 'canceled') reject(new Error(`download of ${link} canceled`));
    });
  });
  await page.click(link);
  const bytes = fs.readFileSync(path.join(dir, await done));
  await session.detach();
  return bytes;
}

// The lines of tests/bad_inputs.tsv that the page is asked, each as the
// query string that gives the page its value (the other fields first), the
// field and the message. A value's \xNN is that byte, \\ a backslash.
function badInputs() {
  const file = path.join(__dirname, '..', '..', 'tests', 'bad_inputs.tsv');
  const unescaped = (text) => {
    const bytes = [];
    for (let i = 0; i < text.length; i++) {
      if (text[i] === '\\' && text[i + 1] === '\\') {
        bytes.push(0x5c);
        i++;
      } else if (text[i] === '\\' && text[i + 1] === 'x' && i + 3 < text.length) {
        bytes.push(parseInt(text.slice(i + 2, i + 4), 16));
        i += 3;
      } else {
        bytes.push(...Buffer.from(text[i], 'utf8'));
      }
    }
    return Buffer.from(bytes).toString('utf8');
  };
  const cases = [];
  fs.readFileSync(file, 'utf8').split('\n').forEach((text, i) => {
    if (!text || text.startsWith('#')) return;
    const [option, value, others, where, message] = text.split('\t');
    if (!where.split(',').includes('page')) return;
    const field = option === 'N' ? 'n' : option.slice(2);
    const query = new URLSearchParams(others === '-' ? '' : others);
    query.set(field, unescaped(value));
    cases.push({ line: i + 1, field, query: query.toString(), message });
  });
  assert.ok(cases.length > 10, `${file}: the page's lines`);
  return cases;
}

// Runs vernier-plates in a fresh folder, so the table it writes goes there.
function runPlates(options, args) {
  const dir = fs.mkdtempSync(path.join(options.out, 'cli-'));
  const run = childProcess.spawnSync(options.plates, args, { cwd: dir, encoding: 'latin1' });
  if (run.error) throw run.error;
  const read = (name) => {
    const file = path.join(dir, name);
    return fs.existsSync(file) ? fs.readFileSync(file) : null;
  };
  return { status: run.status, stdout: run.stdout, stderr: run.stderr, dir, read };
}

// A static server on the loopback for the test that loads the page over HTTP.
function serve(root) {
  const TYPES = {
    '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
  };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

class Harness {
  constructor(options, browser) {
    this.options = options;
    this.browser = browser;
    this.pageUrl = 'file://' + path.join(options.site, 'index.html');
  }

  async open(query, viewport) {
    const page = await this.browser.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.setViewport(viewport || { width: 1200, height: 900 });
    await page.goto(this.pageUrl + (query ? '?' + query : ''));
    return page;
  }

  // The view at the machine on a plan, with no place kept from before: the
  // browser's storage is cleared first.
  async openMachine(query, viewport) {
    const page = await this.open('', viewport);
    await page.evaluate(() => localStorage.clear());
    await page.goto(this.pageUrl + '?' + query + '&machine=1');
    await shownStep(page, 0);
    return page;
  }

  // Waits until the page has shown its count-th answer.
  static async answer(page, count) {
    await page.waitForFunction(
      (n) => Number(document.body.dataset.plans) >= n && document.body.dataset.state !== 'planning',
      { timeout: PLAN_TIMEOUT_MS }, count);
    const state = await page.evaluate(() => document.body.dataset.state);
    assert.deepEqual(page.errors, [], 'errors in the page');
    return state;
  }

  static async text(page, selector) {
    return page.$eval(selector, (element) => element.textContent);
  }

  async planJson(page) {
    assert.equal(await Harness.answer(page, 1), 'done');
    return Harness.text(page, '#plan-json');
  }
}

// The step list vernier-plates plan --steps writes for a query string of the
// page: the steps by division, and the last line.
function commandSteps(options, query) {
  const cli = runPlates(options, commandFor(query).concat(['--steps', 'steps.txt']));
  assert.equal(cli.status, 0, cli.stderr);
  const lines = cli.read('steps.txt').toString('utf8').replace(/\n$/, '').split('\n');
  // The steps of an angle: the first column is the step.
  assert.match(lines[1], /^(Division|Step)\tAngle\tTurns\tFigure\tInstruction$/);
  const steps = lines.slice(2, -1).map((line) => {
    const [division, angle, turns, figure, instruction] = line.split('\t');
    return { division, angle, turns, figure, instruction };
  });
  steps.forEach((step, d) => assert.equal(step.division, String(d)));
  return { title: lines[0], steps, last: lines[lines.length - 1] };
}

// The step on show, once the page has shown division d.
async function shownStep(page, d) {
  await page.waitForFunction((want) => document.body.dataset.step === want,
    { timeout: PLAN_TIMEOUT_MS }, String(d));
  return page.evaluate(() => {
    const text = (id) => document.getElementById(id).textContent;
    const confirm = document.getElementById('step-confirm');
    return {
      division: text('step-division'), angle: text('step-angle'), figure: text('step-figure'),
      instruction: text('step-instruction'), confirm: confirm.hidden ? null : confirm.textContent,
      ticked: text('step-ticked'), tick: !document.getElementById('step-tick').hidden,
      resumed: document.getElementById('step-resumed').hidden ? null : text('step-resumed'),
      announced: text('step-announce'),
    };
  });
}

// What the page shows at division d is the command's step d.
function assertStep(shown, want, what) {
  assert.equal(shown.division, want.division, what);
  assert.equal(shown.angle, want.angle, `${what}: angle at division ${want.division}`);
  assert.equal(shown.figure, want.figure, `${what}: key figure at division ${want.division}`);
  assert.equal(shown.instruction, want.instruction, `${what}: instruction at division ${want.division}`);
}

// The phone and tablet sizes the view is shown at, both ways round.
const MACHINE_SCREENS = [
  { name: 'phone-portrait', width: 390, height: 844 },
  { name: 'phone-landscape', width: 844, height: 390 },
  { name: 'tablet-portrait', width: 820, height: 1180 },
  { name: 'tablet-landscape', width: 1180, height: 820 },
];

// Every screen both views must fit: the smallest phone, the phone and the
// tablet above, each both ways round.
const FIT_SCREENS = [
  { name: 'small-phone-portrait', width: 320, height: 568 },
  { name: 'small-phone-landscape', width: 568, height: 320 },
  ...MACHINE_SCREENS,
];

// What of the page does not fit its screen, as a list of faults: the page
// wider than the screen; an element standing out of it or cutting off what
// it holds; a drawing wider than its box, or drawn outside its own frame;
// a box that scrolls but cannot be reached by the keyboard or has no name.
// What a box that scrolls holds may lie outside the screen: it scrolls
// there. The visually hidden text for screen readers is cut off by design.
function misfits(page) {
  return page.evaluate(() => {
    const faults = [];
    const screen = document.documentElement.clientWidth;
    const what = (e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
      (typeof e.className === 'string' && e.className ? '.' + e.className.split(' ')[0] : '');
    const shown = (e) => {
      const box = e.getBoundingClientRect();
      return box.width > 0 && box.height > 0;
    };
    const scrolls = (e) => e instanceof HTMLElement &&
      ['auto', 'scroll'].includes(getComputedStyle(e).overflowX);
    if (document.documentElement.scrollWidth > screen) {
      faults.push(`the page is ${document.documentElement.scrollWidth} px wide`);
    }
    for (const e of document.body.querySelectorAll('*')) {
      if (!shown(e) || e.closest('.visually-hidden')) continue;
      const box = e.getBoundingClientRect();
      const within = [...ancestors(e)].some(scrolls);
      if (!within && (box.left < -0.5 || box.right > screen + 0.5)) {
        faults.push(`${what(e)} stands out of the screen (${box.left.toFixed(0)} to ${box.right.toFixed(0)} px)`);
      }
      if (e instanceof HTMLElement && e.scrollWidth > e.clientWidth + 1) {
        const overflow = getComputedStyle(e).overflowX;
        if (overflow === 'hidden' || overflow === 'clip') {
          faults.push(`${what(e)} cuts off ${e.scrollWidth - e.clientWidth} px of what it holds`);
        } else if (scrolls(e)) {
          const label = e.getAttribute('aria-labelledby');
          const named = e.getAttribute('aria-label') ||
            (label && document.getElementById(label) && document.getElementById(label).textContent.trim());
          if (e.tabIndex < 0) faults.push(`${what(e)} scrolls, out of the keyboard's reach`);
          if (!named) faults.push(`${what(e)} scrolls, with no name`);
        }
      }
      if (e instanceof SVGSVGElement) {
        const room = e.parentElement.clientWidth;
        if (box.width > room + 0.5) faults.push(`${what(e)} is ${box.width.toFixed(0)} px wide in a ${room} px box`);
        for (const part of e.querySelectorAll('*')) {
          if (!(part instanceof SVGGraphicsElement) || !shown(part)) continue;
          const p = part.getBoundingClientRect();
          if (p.left < box.left - 1 || p.right > box.right + 1 || p.top < box.top - 1 || p.bottom > box.bottom + 1) {
            faults.push(`${what(e)}: ${part.tagName} ${JSON.stringify(part.textContent || '')} drawn outside the drawing`);
          }
        }
      }
    }
    function* ancestors(e) {
      for (let a = e.parentElement; a && a !== document.body; a = a.parentElement) yield a;
    }
    return faults;
  });
}

// What axe-core finds wrong in the page as it stands: "rule (impact):
// the elements" for each violation.
async function axeViolations(page) {
  if (!(await page.evaluate(() => Boolean(window.axe)))) await page.evaluate(axe.source);
  const result = await page.evaluate(() => window.axe.run(document));
  return result.violations.map((v) =>
    `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// Lays the page out at each screen in turn (the same page: a change of
// size lays it out again, as a tablet turned round does) and gathers what
// does not fit and what axe-core finds, each named with the screen.
async function screenFaults(page) {
  const faults = [];
  for (const screen of FIT_SCREENS) {
    await page.setViewport({ width: screen.width, height: screen.height, deviceScaleFactor: 1,
      isMobile: true, hasTouch: true });
    // The layout of the new size, and the machine's figure fitted to it.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    for (const fault of await misfits(page)) faults.push(`${screen.name}: ${fault}`);
    for (const fault of await axeViolations(page)) faults.push(`${screen.name}: axe: ${fault}`);
  }
  return faults;
}

// The planner with a plan shown, at every screen: a differential plan with
// its train, every method side by side, two plates with their drawing and
// table, no plan and what would fit, a table too large for the page, and
// bad fields marked; each with its JSON opened.
const FIT_PLANS = [
  { name: 'the largest train (359 on the bs head)', query: 'n=359&head=bs' },
  { name: 'every method side by side', query: 'n=127&head=bs&diameter=150&tolerance=10' },
  { name: 'two plates, drawn and tabled', query: 'n=21600&ratio=40&diameter=150&drill=3&web=1' },
  { name: 'no plan', query: 'n=127&diameter=150&have=none' },
  { name: 'a table too large for the page', query: 'n=15000000&ratio=40&diameter=150&tolerance=10' },
  { name: 'bad fields', query: 'n=12.5&ratio=0&diameter=abc&tolerance=x', state: 'invalid' },
  { name: 'the index chart of the bs head, 2 to 1000', query: 'view=chart&head=bs&divisions=2-1000&angles=7.5' },
  { name: 'a plate designed for a 90:1 table', query: 'view=design&head=rotary90&have=none&divisions=2-100&diameter=150' },
  { name: "the design's bad fields", query: 'view=design&head=bs&diameter=abc&sides=3', state: 'invalid' },
];

// The index chart and the plate's design, each against the command's run.
const CHART_CASES = [
  'view=chart&head=bs&divisions=2-100',
  'view=chart&head=rotary90&have=none&divisions=2-30,127&angles=7.5,37d30m',
];
const DESIGN_CASES = [
  'view=design&head=rotary90&have=none&divisions=2-100&diameter=150&drill=3&web=1',
  'view=design&ratio=40&have=none&divisions=2-60,127&diameter=120&bore=20&sides=2',
  'view=design&ratio=40&have=none&gears=none&divisions=2-120&diameter=60&methods=simple,compound',
  'view=design&ratio=40&have=none&gears=24,32,40,48,56,64,72&divisions=2-60&diameter=60&methods=simple,differential',
];

// The view at the machine at every screen, at a step in the middle and at
// the last: compound indexing's two moves, the steps of an angle, a pair of
// holes of a long plan, differential indexing.
const FIT_STEPS = [
  { name: 'compound indexing', query: 'n=69&head=bs&method=compound', steps: [34, 69] },
  { name: 'one plate for an angle, 5 laps', query: 'angle=37d30m&head=bs&diameter=150&method=plate', steps: [17, 48] },
  { name: 'two plates, 21600 divisions', query: 'n=21600&ratio=40&diameter=150', steps: [12345, 21600] },
  { name: 'differential indexing', query: 'n=127&head=bs', steps: [64, 127] },
];

function defineTests(harness) {
  const tests = [];
  const test = (name, body) => tests.push({ name, body });
  const { options } = harness;

  for (const c of CASES) {
    test(`plan-json equals --json: ${c.name}`, async () => {
      const cli = runPlates(options, commandFor(c.query).concat(['--json']));
      assert.equal(cli.status, 0, cli.stderr);
      const page = await harness.open(c.query);
      assert.equal(await harness.planJson(page), cli.stdout);
      const console = await Harness.text(page, '#console-text');
      assert.deepEqual(console.split('\n').filter(namesAnOption), [], 'the page names its fields, not options');
      await page.close();
    });
  }

  // The console text is the command's, line for line, but where the
  // command names an option the page names its field.
  for (const c of PAGE_WORDS_CASES) {
    test(`the plan speaks of the page's fields: "${c.says.trim()}" (${c.query})`, async () => {
      const cli = runPlates(options, commandFor(c.query));
      const want = cli.stdout.split('\n').filter((line) => !line.startsWith('Wrote '));
      const page = await harness.open(c.query);
      assert.equal(await Harness.answer(page, 1), 'done');
      const got = (await Harness.text(page, '#console-text')).split('\n');
      assert.equal(got.length, want.length, got.join('\n'));
      got.forEach((line, i) => {
        if (line === want[i]) return;
        assert.ok(namesAnOption(want[i]) && !namesAnOption(line), `line ${i + 1}: "${line}" for "${want[i]}"`);
      });
      assert.ok(got.join('\n').includes(c.says), got.join('\n'));
      // No plan is headed so; a plan by what it is (the steps' tests).
      if (c.none) {
        const first = got[0].replace(/: [^:]*$/, '');
        assert.equal(await page.title(), `No plan: ${first} · ${PAGE_NAME}`);
        assert.equal(await page.$eval('#machine-entry', (e) => e.hidden), true, 'no steps');
      }
      await page.close();
    });
  }

  test('a differential plan draws its train, each gear of --json in its place', async () => {
    for (const query of ['n=359&head=bs', 'n=127&head=bs']) {
      const cli = runPlates(options, commandFor(query).concat(['--json']));
      const plan = JSON.parse(cli.stdout);
      const page = await harness.open(query);
      assert.equal(await Harness.answer(page, 1), 'done');
      assert.equal(await page.$eval('#train-section', (e) => e.hidden), false, query);
      const labels = await page.$$eval('#train svg text', (list) => list.map((t) => t.textContent));
      const gears = await page.$$eval('#train svg polygon.gear', (list) => list.length);
      const teeth = plan.gears.flat();
      assert.equal(gears, teeth.length + plan.idlers, `${query}: every gear and idler drawn`);
      for (const t of teeth) assert.ok(labels.includes(`${t} T`), `${query}: ${t} T labelled`);
      assert.equal(labels[1], 'on the spindle');
      assert.ok(labels.includes("on the plate's shaft"));
      assert.equal(labels.filter((l) => l === 'idler').length, plan.idlers);
      await page.close();
    }
    const page = await harness.open('n=360&ratio=40&diameter=150');
    assert.equal(await Harness.answer(page, 1), 'done');
    assert.equal(await page.$eval('#train-section', (e) => e.hidden), true, 'no train without one');
    await page.close();
  });

  // A table larger than the page makes: the plan all the same, the same as
  // the command's without its table, and the command that writes it.
  test('a table too large for the page (15,000,000 on a 40:1 head within 10")', async () => {
    const query = 'n=15000000&ratio=40&diameter=150&tolerance=10';
    const cli = runPlates(options, commandFor(query).concat(['--json', '--no-table']));
    assert.equal(cli.status, 0, cli.stderr);
    const page = await harness.open(query);
    const json = JSON.parse(await harness.planJson(page));
    assert.match(json.table_not_written, /^No table here: the table would take up to [0-9.]+ MB, too large for this page\. To write it: vernier-plates plan 15000000 --ratio 40 --diameter 150 --tolerance 10 --table VERNIER\.OUT$/);
    delete json.table_not_written;
    assert.deepEqual(json, JSON.parse(cli.stdout));
    const console = await Harness.text(page, '#console-text');
    assert.ok(console.includes('Plan: plates of '), console);
    assert.ok(console.includes('To write it: vernier-plates plan 15000000 --ratio 40 --diameter 150 --tolerance 10 --table VERNIER.OUT'), console);
    assert.equal(await page.$eval('#table-note', (e) => e.hidden), false);
    assert.equal(await Harness.text(page, '#table-command'),
      'vernier-plates plan 15000000 --ratio 40 --diameter 150 --tolerance 10 --table VERNIER.OUT');
    assert.equal(await page.$eval('#download-table', (e) => e.hidden), true);
    assert.equal(await page.$eval('#table-section', (e) => e.hidden), true);
    await page.close();
  });

  // A field is read as typed, as the command reads its argument: N with a
  // blank after it is refused by both, with one message.
  test('typed with a blank, a field is refused as the command refuses it', async () => {
    const page = await harness.open('');
    await page.waitForFunction(() => document.body.dataset.state === 'ready', { timeout: PLAN_TIMEOUT_MS });
    await page.type('#n', '360 ');
    await page.type('#diameter', '150');
    await page.click('#plan');
    assert.equal(await Harness.answer(page, 1), 'invalid');
    const cli = runPlates(options, ['plan', '360 ', '--diameter', '150', '--json']);
    assert.equal(cli.status, 2);
    assert.equal(await Harness.text(page, '#n-error'), cli.stderr.replace(/^vernier-plates plan: /, '').trim());
    await page.close();
  });

  test('typed into the fields, Plan pressed', async () => {
    const page = await harness.open('');
    await page.waitForFunction(() => document.body.dataset.state === 'ready', { timeout: PLAN_TIMEOUT_MS });
    await page.type('#n', '21600');
    await page.type('#ratio', '40');
    await page.type('#diameter', '150');
    await page.type('#tolerance', '0');
    await page.click('#plan');
    assert.equal(await Harness.answer(page, 1), 'done');
    const cli = runPlates(options, ['plan', '21600', '--ratio', '40', '--diameter', '150',
      '--tolerance', '0', '--json']);
    assert.equal(await Harness.text(page, '#plan-json'), cli.stdout);
    // The address now names the plan, for a bookmark.
    const search = await page.evaluate(() => location.search);
    assert.equal(search, '?n=21600&ratio=40&diameter=150&tolerance=0');
    // A second plan from the same page replaces the first.
    await page.$eval('#n', (input) => { input.value = ''; });
    await page.type('#n', '360');
    await page.click('#plan');
    assert.equal(await Harness.answer(page, 2), 'done');
    const again = runPlates(options, ['plan', '360', '--ratio', '40', '--diameter', '150',
      '--tolerance', '0', '--json']);
    assert.equal(await Harness.text(page, '#plan-json'), again.stdout);
    await page.close();
  });

  // Each bad value of the table both commands are held to, where the option
  // is a field of the page: the message beside its field is the line's, the
  // command's own (tests/plates/command/bad_inputs_test.cc runs the commands on it).
  for (const bad of badInputs()) {
    test(`bad ${bad.field} is shown beside it (bad_inputs.tsv:${bad.line}, ${bad.query})`, async () => {
      const page = await harness.open(bad.query);
      assert.equal(await Harness.answer(page, 1), 'invalid');
      assert.equal(await Harness.text(page, `#${bad.field}-error`), bad.message);
      assert.equal(await page.$eval(`#${bad.field}`, (e) => e.getAttribute('aria-invalid')), 'true');
      assert.equal(await page.$eval('#results', (e) => e.hidden), true, 'no results for bad input');
      await page.close();
    });
  }

  test('a drill and web too wide for the circle: the message beside the drill', async () => {
    const query = 'n=360&diameter=4&drill=3.5';
    const cli = runPlates(options, commandFor(query).concat(['--json']));
    assert.equal(cli.status, 2);
    const page = await harness.open(query);
    assert.equal(await Harness.answer(page, 1), 'invalid');
    assert.equal(await Harness.text(page, '#drill-error'), cli.stderr.replace(/^vernier-plates plan: /, '').trim());
    assert.equal(await Harness.text(page, '#diameter-error'), '');
    await page.close();
  });

  test('every bad field is marked at once, each with the command\'s message for it', async () => {
    const page = await harness.open('n=12.5&ratio=0&diameter=abc&tolerance=x');
    assert.equal(await Harness.answer(page, 1), 'invalid');
    const alone = {
      n: 'n=12.5&diameter=150',
      ratio: 'n=360&ratio=0&diameter=150',
      diameter: 'n=360&diameter=abc',
      tolerance: 'n=360&diameter=150&tolerance=x',
    };
    for (const [field, query] of Object.entries(alone)) {
      const cli = runPlates(options, commandFor(query).concat(['--json']));
      assert.equal(cli.status, 2, query);
      assert.equal(await Harness.text(page, `#${field}-error`),
        cli.stderr.replace(/^vernier-plates plan: /, '').split('\n')[0], field);
    }
    for (const field of ['drill', 'web', 'have']) {
      assert.equal(await Harness.text(page, `#${field}-error`), '', field);
    }
    // Mended, the same page plans, and the marks go.
    for (const [field, value] of [['n', '360'], ['ratio', '40'], ['diameter', '150'], ['tolerance', '']]) {
      await page.$eval(`#${field}`, (input, v) => { input.value = v; }, value);
    }
    await page.click('#plan');
    assert.equal(await Harness.answer(page, 2), 'done');
    assert.equal(await page.$$eval('[aria-invalid="true"]', (marked) => marked.length), 0);
    await page.close();
  });

  for (const { query, table = true } of DOWNLOAD_CASES) {
    test(`downloads hold the bytes of ${table ? '--table, ' : ''}--csv and --svg (${query})`, async () => {
      // The table under its default name, which the drawing's title names.
      const cli = runPlates(options, commandFor(query).concat(['--csv', 'plan.csv', '--svg', 'plan.svg']));
      assert.equal(cli.status, 0, cli.stderr);
      const page = await harness.open(query);
      assert.equal(await Harness.answer(page, 1), 'done');
      const dir = fs.mkdtempSync(path.join(options.out, 'downloads-'));
      const session = await page.createCDPSession();
      await session.send('Browser.setDownloadBehavior',
        { behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true });
      const expected = {
        ...(table ? { '#download-table': 'VERNIER.OUT' } : {}),
        '#download-csv': 'plan.csv',
        '#download-svg': 'plan.svg',
      };
      if (!table) {
        assert.equal(cli.read('VERNIER.OUT'), null, 'the command writes no table');
        assert.equal(await page.$eval('#download-table', (e) => e.hidden), true, 'no table offered');
        assert.equal(await page.$eval('#drawing-section', (e) => e.hidden), false, 'the plate drawn');
      }
      for (const [link, cliFile] of Object.entries(expected)) {
        const done = new Promise((resolve, reject) => {
          const listener = (event) => {
            if (event.state === 'completed') {
              session.off('Browser.downloadProgress', listener);
              resolve(event.guid);
            } else if (event.state === 'canceled') {
              reject(new Error(`download of ${link} canceled`));
            }
          };
          session.on('Browser.downloadProgress', listener);
        });
        await page.click(link);
        const got = fs.readFileSync(path.join(dir, await done));
        const want = cli.read(cliFile);
        assert.ok(want, `vernier-plates wrote ${cliFile}`);
        const how = compareTexts(got, want);
        assert.equal(how, 'same', `${link}: ${how}`);
      }
      await page.close();
    });
  }

  for (const query of CHART_CASES) {
    test(`the index chart is the command's, shown as a table, its downloads --csv and --json (${query})`, async () => {
      const cli = runPlates(options, toolCommandFor(query).concat(['--csv', 'chart.csv']));
      assert.equal(cli.status, 0, cli.stderr);
      const json = runPlates(options, toolCommandFor(query).concat(['--json']));
      assert.equal(json.status, 0, json.stderr);
      const page = await harness.open(query);
      assert.equal(await Harness.answer(page, 1), 'done');
      const want = cli.stdout.split('\n').filter((line) => !line.startsWith('Wrote ')).join('\n');
      assert.equal(await page.$eval('#chart-text', (e) => e.textContent), want);
      // The table: a row a line of the CSV, its cells the CSV's.
      const csv = cli.read('chart.csv').toString('latin1').replace(/\n$/, '').split('\n');
      const cells = await page.$$eval('#chart-table tr', (rows) =>
        rows.map((r) => [...r.cells].map((c) => c.textContent)));
      // Each cell of the CSV: a quoted one unquoted, its "" one quote.
      const csvCells = (line) => {
        const found = [];
        const cell = /("(?:[^"]|"")*"|[^,"]*)(,|$)/y;
        for (let m = cell.exec(line); m; m = m[2] ? cell.exec(line) : null) {
          found.push(m[1].startsWith('"') ? m[1].slice(1, -1).replace(/""/g, '"') : m[1]);
        }
        return found;
      };
      assert.deepEqual(cells.map((row) => row.join('\u0000')),
        csv.map((line) => csvCells(line).join('\u0000')));
      const dir = fs.mkdtempSync(path.join(options.out, 'downloads-'));
      assert.equal(compareTexts(await downloaded(page, dir, '#chart-download-csv'), cli.read('chart.csv')), 'same');
      assert.equal(compareTexts(await downloaded(page, dir, '#chart-download-json'),
        Buffer.from(json.stdout, 'latin1')), 'same');
      assert.equal(new URL(page.url()).search, '?' + query);
      await page.close();
    });
  }

  for (const query of DESIGN_CASES) {
    test(`the plate's design is the command's, drawn, its downloads --svg, --csv and --json (${query})`, async () => {
      const cli = runPlates(options, toolCommandFor(query).concat(['--svg', 'plate.svg', '--csv', 'plate.csv']));
      assert.equal(cli.status, 0, cli.stderr);
      const json = runPlates(options, toolCommandFor(query).concat(['--json']));
      assert.equal(json.status, 0, json.stderr);
      const page = await harness.open(query);
      assert.equal(await Harness.answer(page, 1), 'done');
      const want = cli.stdout.split('\n').filter((line) => !line.startsWith('Wrote ')).join('\n');
      assert.equal(await page.$eval('#design-text', (e) => e.textContent), want);
      // The drawing shown is the command's --svg.
      const shown = await page.$eval('#design-drawing svg', (svg) => svg.querySelectorAll('circle').length);
      const drawn = (cli.read('plate.svg').toString('latin1').match(/<circle/g) || []).length;
      assert.ok(drawn > 0 && shown === drawn, `${shown} circles shown, ${drawn} in --svg`);
      const dir = fs.mkdtempSync(path.join(options.out, 'downloads-'));
      assert.equal(compareTexts(await downloaded(page, dir, '#design-download-svg'), cli.read('plate.svg')), 'same');
      assert.equal(compareTexts(await downloaded(page, dir, '#design-download-csv'), cli.read('plate.csv')), 'same');
      assert.equal(compareTexts(await downloaded(page, dir, '#design-download-json'),
        Buffer.from(json.stdout, 'latin1')), 'same');
      await page.close();
    });
  }

  test("the chart's and the design's bad fields carry the command's messages, and mended they run", async () => {
    const cases = [
      { query: 'view=chart&head=bs&divisions=2-x', field: 'divisions' },
      { query: 'view=chart&head=nosuch', field: 'head' },
      { query: 'view=design&head=bs&diameter=abc', field: 'diameter' },
      { query: 'view=design&head=bs&diameter=150&sides=3', field: 'sides' },
      { query: 'view=design&head=bs&diameter=150&angles=x', field: 'angles' },
      { query: 'view=design&head=rotary90&diameter=150&methods=simple,differential', field: 'methods' },
    ];
    for (const { query, field } of cases) {
      const view = new URLSearchParams(query).get('view');
      const cli = runPlates(options, toolCommandFor(query));
      assert.equal(cli.status, 2, query);
      const page = await harness.open(query);
      assert.equal(await Harness.answer(page, 1), 'invalid', query);
      assert.equal(await Harness.text(page, `#${view}-${field}-error`),
        cli.stderr.replace(new RegExp(`^vernier-plates ${view}: `), '').split('\n')[0], query);
      assert.equal(await page.$eval(`#${view}-${field}`, (e) => e.getAttribute('aria-invalid')), 'true');
      await page.close();
    }
    const page = await harness.open('view=design&head=bs&diameter=abc');
    assert.equal(await Harness.answer(page, 1), 'invalid');
    await page.$eval('#design-diameter', (input) => { input.value = '150'; });
    await page.click('#design-go');
    assert.equal(await Harness.answer(page, 2), 'done');
    assert.equal(await page.$$eval('[aria-invalid="true"]', (marked) => marked.length), 0);
    assert.equal(new URL(page.url()).search, '?view=design&head=bs&diameter=150');
    await page.close();
  });

  test('long tables are paged', async () => {
    const query = 'n=21600&diameter=150&ratio=40';
    const cli = runPlates(options, commandFor(query));
    assert.equal(cli.status, 0, cli.stderr);
    const lines = cli.read('VERNIER.OUT').toString('latin1').replace(/\n$/, '').split('\n');
    assert.ok(lines.length > 1000, 'a table of more than two pages');
    const page = await harness.open(query);
    assert.equal(await Harness.answer(page, 1), 'done');
    assert.equal(await Harness.text(page, '#table-text'), lines.slice(0, 500).join('\n'));
    await page.click('#page-next');
    assert.equal(await Harness.text(page, '#table-text'), lines.slice(500, 1000).join('\n'));
    await page.click('#page-last');
    const lastPage = Math.floor((lines.length - 1) / 500);
    assert.equal(await Harness.text(page, '#table-text'), lines.slice(lastPage * 500).join('\n'));
    assert.match(await Harness.text(page, '#page-info'),
      new RegExp(`of ${lines.length.toLocaleString('en')}$`));
    // A jump to a division shows the page with its row.
    const row = lines.findIndex((line) => /^\s*12345\s/.test(line));
    await page.type('#goto-division', '12345');
    await page.keyboard.press('Enter');
    const shown = Math.floor(row / 500) * 500;
    assert.equal(await Harness.text(page, '#table-text'), lines.slice(shown, shown + 500).join('\n'));
    await page.close();
  });

  for (const c of FIT_PLANS) {
    test(`every screen from a 320 px phone up: the planner fits, axe-core finds nothing (${c.name})`, async () => {
      const page = await harness.open(c.query, { width: 320, height: 568, isMobile: true, hasTouch: true });
      assert.equal(await Harness.answer(page, 1), c.state || 'done');
      await page.$eval('#json-section', (details) => { details.open = true; });
      const faults = await screenFaults(page);
      assert.ok(faults.length === 0, `${c.query}:\n${faults.join('\n')}`);
      await page.close();
    });
  }

  for (const c of FIT_STEPS) {
    test(`every screen from a 320 px phone up: the view at the machine fits, axe-core finds nothing (${c.name})`, async () => {
      const page = await harness.openMachine(c.query, { width: 320, height: 568, isMobile: true, hasTouch: true });
      const faults = [];
      for (const d of c.steps) {
        await page.$eval('#step-jump', (input, v) => { input.value = v; }, String(d));
        await page.click('#step-jump-go');
        await shownStep(page, d);
        for (const fault of await screenFaults(page)) faults.push(`step ${d}, ${fault}`);
      }
      assert.ok(faults.length === 0, `${c.query}:\n${faults.join('\n')}`);
      await page.close();
    });
  }

  test('printed, the drawing is at 1:1', async () => {
    const page = await harness.open('n=360&diameter=150');
    assert.equal(await Harness.answer(page, 1), 'done');
    await page.emulateMediaType('print');
    const size = await page.$eval('#drawing svg', (svg) => ({
      width: svg.getAttribute('width'),
      height: svg.getAttribute('height'),
      box: svg.getBoundingClientRect().toJSON(),
    }));
    assert.match(size.width, /^[0-9.]+mm$/);
    assert.match(size.height, /^[0-9.]+mm$/);
    const PX_PER_MM = 96 / 25.4;
    assert.ok(Math.abs(size.box.width - parseFloat(size.width) * PX_PER_MM) < 0.5, JSON.stringify(size));
    assert.ok(Math.abs(size.box.height - parseFloat(size.height) * PX_PER_MM) < 0.5, JSON.stringify(size));
    await page.close();
  });

  test('served over HTTP as well as from its files', async () => {
    const server = await serve(options.site);
    try {
      const page = await harness.browser.newPage();
      const query = 'n=360&diameter=150';
      await page.goto(`http://127.0.0.1:${server.address().port}/index.html?${query}`);
      const cli = runPlates(options, commandFor(query).concat(['--json']));
      assert.equal(await harness.planJson(Object.assign(page, { errors: [] })), cli.stdout);
      await page.close();
    } finally {
      server.close();
    }
  });

  test('the screenshot is not blank', async () => {
    const page = await harness.open('n=360&diameter=150', { width: 1000, height: 1300 });
    assert.equal(await Harness.answer(page, 1), 'done');
    const png = await page.screenshot({ type: 'png' });
    const { width, height, ink } = inkPixels(png);
    // The fields, the plan's text and the drawing: well over a few percent.
    assert.ok(ink > width * height * 0.03, `${ink} of ${width * height} pixels drawn`);
    if (options.screenshot) fs.writeFileSync(options.screenshot, png);
    // And the count does tell: a blank page has no ink at all.
    await page.goto('about:blank');
    assert.equal(inkPixels(await page.screenshot({ type: 'png' })).ink, 0, 'a blank page');
    await page.close();
  });

  test('at the machine: stepping by click and by each key, Back, Jump, the last step', async () => {
    const query = 'n=9&ratio=40&diameter=150';
    const { steps, last } = commandSteps(options, query);
    assert.equal(last, '= division 0, full turn');
    const page = await harness.openMachine(query);
    let shown = await shownStep(page, 0);
    assertStep(shown, steps[0], 'opened');
    assert.equal(shown.confirm, null, 'no confirmation before the last step');
    // The ticks count the divisions as the heading does: 1 to 9, the start
    // (division 0) aside.
    assert.equal(shown.ticked, '0 of 9 divisions ticked');
    // The screen kept on, where the browser can.
    const wake = await page.evaluate(() => 'wakeLock' in navigator);
    if (wake) {
      await page.waitForFunction(() => document.getElementById('wake-status').textContent !== '');
      assert.equal(await Harness.text(page, '#wake-status'), 'The screen is kept on.');
    }
    const moves = [
      ['click Next', () => page.click('#step-next'), 1],
      ['Space on Next', () => page.keyboard.press('Space'), 2],
      ['Enter on Next', () => page.keyboard.press('Enter'), 3],
      ['Page Down', () => page.keyboard.press('PageDown'), 4],
      ['Right arrow', () => page.keyboard.press('ArrowRight'), 5],
      ['Page Up', () => page.keyboard.press('PageUp'), 4],
      ['Left arrow', () => page.keyboard.press('ArrowLeft'), 3],
      ['click Back', () => page.click('#step-back'), 2],
    ];
    for (const [what, move, d] of moves) {
      await move();
      assertStep(await shownStep(page, d), steps[d], what);
    }
    // A pedal's Space and Enter step on with nothing focused, too.
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Space');
    await shownStep(page, 3);
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Enter');
    shown = await shownStep(page, 4);
    assertStep(shown, steps[4], 'Enter on the page');
    // Steps 0 to 4 were passed with Next: ticked, the start and divisions 1
    // to 4, and the screen reader told.
    assert.equal(shown.ticked, '4 of 9 divisions ticked');
    assert.match(shown.announced, /^Division 4 of 9\. /);
    await page.click('#step-back');
    assert.equal((await shownStep(page, 3)).tick, true, 'step 3 shows its tick');
    // Jump: to the last step, which confirms the full turn.
    await page.type('#step-jump', '9');
    await page.keyboard.press('Enter');
    shown = await shownStep(page, 9);
    assertStep(shown, steps[9], 'Jump');
    assert.equal(shown.confirm, last);
    await page.click('#step-next');
    await page.waitForFunction(() => /^5 of 9 divisions/.test(document.getElementById('step-ticked').textContent));
    // A division that is not one is refused, and the step stays.
    await page.$eval('#step-jump', (input) => { input.value = '10'; });
    await page.click('#step-jump-go');
    assert.equal(await page.$eval('#step-jump', (e) => e.getAttribute('aria-invalid')), 'true');
    assert.equal((await shownStep(page, 9)).division, '9');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('at the machine: every control reachable by keyboard and labelled', async () => {
    const page = await harness.openMachine('n=9&ratio=40&diameter=150');
    // Past division 0, where Back has nowhere to go.
    await page.keyboard.press('PageDown');
    await shownStep(page, 1);
    await page.evaluate(() => document.activeElement.blur());
    const reached = new Set();
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      reached.add(await page.evaluate(() => document.activeElement.id));
    }
    for (const id of ['machine-close', 'step-back', 'step-next', 'step-jump', 'step-jump-go', 'step-restart']) {
      assert.ok(reached.has(id), `${id} reached by Tab`);
    }
    const unnamed = await page.$$eval('#machine button, #machine input', (controls) => controls
      .filter((c) => !(c.labels && c.labels.length) && !c.textContent.trim() && !c.getAttribute('aria-label'))
      .map((c) => c.id));
    assert.deepEqual(unnamed, [], 'controls without a name');
    assert.equal(await page.$eval('#step-announce', (e) => e.getAttribute('aria-live')), 'polite');
    await page.close();
  });

  const METHOD_CASES = [
    { name: 'simple indexing on an owned circle', query: 'n=9&ratio=40&diameter=150', method: 'standard-circle' },
    { name: 'one plate drilled all round', query: 'n=7&ratio=40&diameter=150&have=none', method: 'single-plate' },
    { name: 'two plates on the spindle', query: 'n=360&diameter=150', method: 'two-plate' },
    { name: 'two plates on a 40:1 head within 10"', query: 'n=127&ratio=40&diameter=150&tolerance=10', method: 'two-plate' },
    { name: 'differential indexing on the bs head', query: 'n=127&head=bs', method: 'differential' },
    { name: 'compound indexing on the bs head', query: 'n=69&head=bs&method=compound', method: 'compound' },
    { name: 'simple indexing of an angle, 5 laps', query: 'angle=37d30m&head=bs', method: 'standard-circle' },
    { name: 'two plates for an angle on a 90:1 table', query: 'angle=10d30m&head=rotary90&diameter=150&method=vernier', method: 'two-plate' },
    { name: 'one plate for an angle, 5 laps', query: 'angle=37d30m&head=bs&diameter=150&method=plate', method: 'single-plate' },
    { name: 'the dial of a 90:1 table', query: 'n=7&head=rotary90', method: 'dial' },
    { name: 'a dial given to the bs head, for an angle', query: 'angle=37.5&head=bs&dial=100/10&method=dial', method: 'dial' },
    { name: 'the first 5 steps of an angle', query: 'angle=37.5&head=bs&count=5', method: 'standard-circle', of: 48 },
    { name: 'the first 4 steps of the dial', query: 'n=61&head=rotary90&count=4', method: 'dial', of: 61 },
    { name: 'whole turns on a 90:1 table', query: 'n=6&head=rotary90', method: 'whole-turns' },
    { name: 'whole turns on a 40:1 head, no circle', query: 'n=20&ratio=40&diameter=150', method: 'whole-turns' },
  ];
  // How the holes the steps name are numbered, as the view at the machine
  // says it beside the plates.
  const NUMBERING = {
    'standard-circle': /^Every circle is numbered from 1 at its start hole, the hole the crank pin is in at division 0, on round in the way the crank turns forward/,
    'single-plate': /^Every circle is numbered from 1 at its start hole/,
    differential: /^Every circle is numbered from 1 at its start hole/,
    compound: /the plate turned back brings the higher numbers under it, turned with the crank the lower\.$/,
    'two-plate': /^The letter plate's holes are named A, B, C, \.\.\. and the number plate's 1, 2, 3, \.\.\./,
    'whole-turns': /^$/,
    dial: /^$/,
  };
  for (const c of METHOD_CASES) {
    test(`at the machine: every step is the command's, ${c.name}`, async () => {
      const { title, steps } = commandSteps(options, c.query);
      const page = await harness.openMachine(c.query);
      assert.equal(JSON.parse(await Harness.text(page, '#plan-json')).kind, c.method);
      assert.equal(await Harness.text(page, '#step-title'), title);
      // The page's title says what the plan is, as the step list heads it.
      assert.equal(await page.title(), `${title} · ${PAGE_NAME}`);
      const numbering = await page.$eval('#step-numbering', (e) => (e.hidden ? '' : e.textContent));
      assert.match(numbering, NUMBERING[c.method], `${c.name}: ${numbering}`);
      // The heading counts of N, also where the steps are the first K only.
      const n = c.of || steps.length - 1;
      const unit = c.query.includes('angle=') ? 'step' : 'division';
      for (let d = 0; d < steps.length; d++) {
        if (d > 0) await page.keyboard.press('ArrowRight');
        assertStep(await shownStep(page, d), steps[d], c.name);
        // The steps of an angle: the step and the division it reaches, as
        // the step in words says it, never the step taken for the division.
        const heading = (await page.$eval('#step-heading', (e) => e.innerText)).replace(/\s+/g, ' ');
        const reached = /stands at division (\d+) of/.exec(steps[d].instruction);
        const at = c.query.includes('angle=') ? (reached ? reached[1] : String(d === 0 ? 0 : n)) : null;
        assert.ok(heading.startsWith(at === null ? `Division ${d} of ${n} · ` : `Step ${d} of ${n}, at division ${at} · `),
          `${c.name}: ${heading}`);
        // Compound's second move, the plate's, beneath the crank's figure.
        const then = await page.$eval('#step-then', (e) => (e.hidden ? '' : e.textContent));
        if (c.method === 'compound' && d > 0) {
          assert.match(then, /^Then the plate, the crank pin in it, \d+ holes? (with the crank|back) on the \d+-hole circle, its stop to hole \d+$/);
          assert.ok(steps[d].instruction.includes(then.slice(1)), `${c.name}: ${then}`);
        } else {
          assert.equal(then, '', `${c.name}: one move at division ${d}`);
        }
        // The ticks count what the heading counts: the moves 1 to N made.
        // (of the K steps there are, with a count).
        const k = steps.length - 1;
        assert.equal(await Harness.text(page, '#step-ticked'),
          `${Math.max(d - 1, 0)} of ${k} ${unit}${k === 1 ? '' : 's'} ticked`, `${c.name}: at ${d}`);
      }
      await page.keyboard.press('ArrowRight');
      await page.waitForFunction((want) => document.getElementById('step-ticked').textContent === want,
        { timeout: PLAN_TIMEOUT_MS }, `All ${steps.length - 1} ${unit}s ticked`);
      await page.close();
    });
  }

  test('at the machine: a long plan\'s steps by Jump are the command\'s', async () => {
    const query = 'n=21600&ratio=40&diameter=150';
    const { steps } = commandSteps(options, query);
    const page = await harness.openMachine(query);
    for (const d of [1, 539, 540, 12345, 21599, 21600]) {
      await page.$eval('#step-jump', (input, v) => { input.value = v; }, String(d));
      await page.click('#step-jump-go');
      assertStep(await shownStep(page, d), steps[d], 'Jump');
    }
    await page.close();
  });

  test('at the machine: the place is kept per plan across a reload; Start again clears it', async () => {
    const first = 'n=9&ratio=40&diameter=150&machine=1';
    const second = 'n=7&ratio=40&diameter=150&have=none&machine=1';
    const page = await harness.openMachine(first.replace('&machine=1', ''));
    for (let d = 1; d <= 3; d++) {
      await page.keyboard.press('PageDown');
      await shownStep(page, d);
    }
    await page.reload();
    let shown = await shownStep(page, 3);
    assert.match(shown.resumed || '', /^Back at division 3 of 9, where this plan was left, with 2 of 9 divisions ticked\./);
    assert.equal(shown.ticked, '2 of 9 divisions ticked');
    // Another plan has a place of its own.
    await page.goto(harness.pageUrl + '?' + second);
    shown = await shownStep(page, 0);
    assert.equal(shown.resumed, null);
    await page.keyboard.press('PageDown');
    await shownStep(page, 1);
    // A closed tab: a new one finds the first plan where it was.
    await page.close();
    const again = await harness.open(first);
    shown = await shownStep(again, 3);
    assert.ok(shown.resumed);
    // Opened without a plan, as an installed app starts: the way back to it.
    const blank = await harness.open('');
    await blank.waitForSelector('#resume-link', { visible: true });
    assert.equal(await Harness.text(blank, '#resume-link'),
      'Back to the machine: 9 divisions on a 40:1 dividing head: simple indexing on the ' +
      '18-hole circle, at division 3');
    await Promise.all([blank.waitForNavigation(), blank.click('#resume-link')]);
    assert.equal((await shownStep(blank, 3)).division, '3');
    await blank.close();
    await again.click('#step-restart');
    shown = await shownStep(again, 0);
    assert.equal(shown.ticked, '0 of 9 divisions ticked');
    await again.reload();
    shown = await shownStep(again, 0);
    assert.equal(shown.resumed, null, 'nothing to come back to after Start again');
    await again.goto(harness.pageUrl + '?' + second);
    assert.equal((await shownStep(again, 1)).division, '1', 'the second plan kept its place');
    assert.deepEqual(again.errors, []);
    await again.close();
  });

  test('at the machine: offline once served, the page still plans and steps', async () => {
    const server = await serve(options.site);
    const query = 'n=9&ratio=40&diameter=150';
    const { steps } = commandSteps(options, query);
    const cli = runPlates(options, commandFor(query).concat(['--json']));
    const page = await harness.browser.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    const url = `http://127.0.0.1:${server.address().port}/index.html?${query}&machine=1`;
    try {
      await page.goto(url);
      await shownStep(page, 0);
      assert.equal(await page.$eval('link[rel="manifest"]', (link) => link.href),
        `http://127.0.0.1:${server.address().port}/manifest.webmanifest`);
      // The service worker has taken the page and holds its files.
      await page.waitForFunction(async () => {
        if (!navigator.serviceWorker.controller) return false;
        const cache = await caches.open('vernier-plates-page');
        return (await cache.keys()).length >= 8;
      }, { timeout: PLAN_TIMEOUT_MS });
      await page.keyboard.press('PageDown');
      await shownStep(page, 1);
    } finally {
      server.close();
      server.closeAllConnections();
    }
    // The server is gone: a request to it is refused.
    const refused = await new Promise((resolve) => {
      http.get(url, () => resolve(false)).on('error', () => resolve(true));
    });
    assert.ok(refused, 'the server still answers');
    await page.reload();
    assert.equal(await Harness.answer(page, 1), 'done');
    assert.equal(await Harness.text(page, '#plan-json'), cli.stdout);
    assertStep(await shownStep(page, 1), steps[1], 'offline');
    await page.keyboard.press('PageDown');
    assertStep(await shownStep(page, 2), steps[2], 'offline');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  for (const screen of FIT_SCREENS) {
    test(`at the machine on a ${screen.name.replace(/-/g, ' ')} screen: legible, not blank`, async () => {
      const page = await harness.openMachine('n=21600&ratio=40&diameter=150',
        { width: screen.width, height: screen.height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
      await page.$eval('#step-jump', (input) => { input.value = '12345'; });
      await page.click('#step-jump-go');
      await shownStep(page, 12345);
      await page.evaluate(() => {
        document.activeElement.blur();
        window.scrollTo(0, 0);
      });
      const look = await page.evaluate(() => {
        const figure = document.getElementById('step-figure');
        const box = figure.getBoundingClientRect();
        const next = document.getElementById('step-next').getBoundingClientRect();
        return {
          size: parseFloat(getComputedStyle(figure).fontSize), height: innerHeight, width: innerWidth,
          box: box.toJSON(), clipped: figure.scrollWidth > figure.clientWidth,
          next: next.bottom <= innerHeight && next.top >= 0,
          pageWidth: document.documentElement.scrollWidth,
        };
      });
      assert.ok(look.size >= look.height / 10, `key figure in ${look.size} px type on a ${look.height} px screen`);
      assert.ok(look.box.top >= 0 && look.box.bottom <= look.height, 'the key figure on the screen');
      assert.ok(!look.clipped, 'the key figure whole');
      assert.ok(look.next, 'Next on the screen');
      assert.ok(look.pageWidth <= look.width, 'no sideways scrolling');
      const png = await page.screenshot({ type: 'png' });
      const { width, height, ink } = inkPixels(png);
      assert.ok(ink > width * height * 0.05, `${ink} of ${width * height} pixels drawn`);
      if (options['machine-shots'] && MACHINE_SCREENS.includes(screen)) {
        fs.writeFileSync(path.join(options['machine-shots'], `machine-${screen.name}.png`), png);
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  return tests;
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  fs.rmSync(options.out, { recursive: true, force: true });
  fs.mkdirSync(options.out, { recursive: true });
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'];
  // Chromium's sandbox refuses to start as root; any other user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(options.chromium),
    headless: true,
    args,
    userDataDir: fs.mkdtempSync(path.join(options.out, 'profile-')),
  });
  const harness = new Harness(options, browser);
  let passed = 0;
  let failed = 0;
  try {
    for (const { name, body } of defineTests(harness)) {
      if (options.only && !name.includes(options.only)) continue;
      try {
        await body();
        passed++;
        console.log(`ok    ${name}`);
      } catch (error) {
        failed++;
        console.log(`FAIL  ${name}\n      ${String(error.message).split('\n').join('\n      ')}`);
      }
    }
  } finally {
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
