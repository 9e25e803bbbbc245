// The planner's web page in a real browser: Debian's chromium, headless,
// driven with puppeteer-core. Every test compares what a user of the page
// gets with what vernier-plates plan gives for the same case, byte for byte:
// the JSON in #plan-json with --json, the downloads with --table, --csv and
// --svg, a bad field's message with the command's refusal. Prints one line a
// test and "N passed, N failed"; exit status 1 when any failed.
//
//   node page_test.js --site build-web/site --plates build/plates/vernier-plates
//        [--out DIR] [--screenshot docs/web-page.png] [--chromium PATH]
//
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

// The cases whose downloads are compared: the table of plates on the
// spindle, a dividing head's table with its turns, one within a tolerance,
// and lengths in inches. The drawing's and the drilling list's coordinates
// are worked out in long double, which is x87's 80 bits for the command and
// 128 bits in WebAssembly: where a coordinate lies on a tie of its last
// printed digit (the inch case has three), the two round it apart. Such a
// case (lastDigit) allows exactly that: numbers one unit apart in the last
// digit, every other byte the same; the table must match to the byte always.
const DOWNLOAD_CASES = [
  { query: 'n=360&diameter=150' },
  { query: 'n=21600&ratio=40&diameter=150' },
  { query: 'n=127&ratio=40&diameter=150&tolerance=10' },
  { query: 'n=21600&ratio=40&diameter=6&drill=0.125&web=0.04&inch=1', lastDigit: true },
];

// How two texts differ: "same", "last digit" when only numbers one unit
// apart in their last digit differ, else a description of the first
// difference.
function compareTexts(got, want) {
  if (got.equals(want)) return 'same';
  const NUMBER = /(-?\d+\.\d+)/;
  const a = got.toString('latin1').split(NUMBER);
  const b = want.toString('latin1').split(NUMBER);
  if (a.length !== b.length) return `${got.length} bytes, the command's ${want.length}`;
  for (let i = 0; i < a.length; i++) {
    if (a[i] === b[i]) continue;
    const decimals = (t) => t.length - t.indexOf('.') - 1;
    const units = (t) => BigInt(t.replace('.', ''));
    const diff = i % 2 === 1 && decimals(a[i]) === decimals(b[i]) ? units(a[i]) - units(b[i]) : 2n;
    if (diff !== 1n && diff !== -1n) return `"${a[i]}" where the command has "${b[i]}"`;
  }
  return 'last digit';
}
// A phone-sized screen.
const PHONE = { width: 375, height: 740, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

function parseArguments(argv) {
  const options = { out: path.join(os.tmpdir(), 'vernier-web-test') };
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (!['site', 'plates', 'out', 'screenshot', 'chromium'].includes(key) || i + 1 >= argv.length) {
      throw new Error(`unknown or incomplete option ${argv[i]}`);
    }
    options[key] = path.resolve(argv[i + 1]);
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
                      'method', 'angle']) {
    if (q.has(name)) args.push('--' + name, q.get(name));
  }
  if (q.has('inch')) args.push('--inch');
  return args;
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
  const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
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

  // Each bad value: the message beside its field is the command's refusal.
  const BAD = [
    { field: 'n', query: 'n=abc&diameter=150' },
    { field: 'n', query: 'n=1&diameter=150' },
    { field: 'ratio', query: 'n=360&ratio=0&diameter=150' },
    { field: 'diameter', query: 'n=360&diameter=-5' },
    { field: 'drill', query: 'n=360&diameter=150&drill=200' },
    { field: 'web', query: 'n=360&diameter=150&web=-1' },
    { field: 'tolerance', query: 'n=360&diameter=150&tolerance=-2' },
    { field: 'have', query: 'n=360&ratio=40&diameter=150&have=12,x' },
    { field: 'head', query: 'n=127&head=Nosuch' },
    { field: 'angle', query: 'angle=0&head=bs' },
    { field: 'gears', query: 'n=127&head=bs&gears=24,x' },
    { field: 'method', query: 'n=127&head=bs&method=turbo' },
    { field: 'have', query: 'n=127&head=bs&have=15,16//21' },
  ];
  for (const bad of BAD) {
    test(`bad ${bad.field} is shown beside it (${bad.query})`, async () => {
      const cli = runPlates(options, commandFor(bad.query).concat(['--json']));
      assert.equal(cli.status, 2, 'the command refuses it');
      assert.equal(cli.stdout, '');
      const page = await harness.open(bad.query);
      assert.equal(await Harness.answer(page, 1), 'invalid');
      const message = await Harness.text(page, `#${bad.field}-error`);
      // The command's refusal, without its name; a parse error's hint to
      // run --help is the command line's own.
      assert.equal(message, cli.stderr.replace(/^vernier-plates plan: /, '').split('\n')[0]);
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

  for (const { query, lastDigit } of DOWNLOAD_CASES) {
    test(`downloads hold the bytes of --table, --csv and --svg (${query})`, async () => {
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
        '#download-table': 'VERNIER.OUT',
        '#download-csv': 'plan.csv',
        '#download-svg': 'plan.svg',
      };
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
        const allowed = lastDigit && link !== '#download-table' ? ['same', 'last digit'] : ['same'];
        assert.ok(allowed.includes(how), `${link}: ${how}`);
        if (how !== 'same') console.log(`      note: ${link} differs from the command in last digits`);
      }
      await page.close();
    });
  }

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

  test('a phone-sized screen: no sideways scrolling', async () => {
    const page = await harness.open('n=360&diameter=150', PHONE);
    assert.equal(await Harness.answer(page, 1), 'done');
    const widths = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
    assert.ok(widths[0] <= widths[1], `page ${widths[0]} px wide on a ${widths[1]} px screen`);
    await page.close();
  });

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
