// The page's side of the planner: reads the fields (or the query string),
// sends them to the worker that runs the planning core, and shows what comes
// back: the console text, the drawing, the table a page at a time, the JSON
// in #plan-json, and the downloads. Checking the input is the core's job too,
// so a field is marked bad exactly when vernier-plates would refuse it.
//
// A plan with steps offers the view at the machine (machine_view.js), and
// machine=1 in the query string opens it at once. Over HTTP the service
// worker (service_worker.js) is registered, so the page works offline.
//
// view=chart and view=design in the query string show the index chart or
// the plate's design instead of the plan: their own fields, named in the
// query as the commands' options, read by the commands' readers in the
// worker, and their texts as the commands give them.
//
// For scripts and tests, <body> carries data-state (loading, ready,
// planning, done, invalid, failed) and data-plans, the number of answers
// shown so far.
'use strict';

(function () {
  // The plan's fields, as the planner names them when it is loaded
  // (web_page_fields): TEXTS are typed in, FLAGS are checkboxes, each in
  // the page's order, which is the query string's.
  let TEXTS = null;
  let FLAGS = null;
  // The fields of the views other than the plan, {chart, design}, named
  // by the planner at the same time.
  let TOOL_FIELDS = null;
  const ROWS_PER_PAGE = 500;
  const PAGE_TITLE = document.title;

  // The views other than the plan.
  const TOOL_VIEWS = ['chart', 'design'];

  const $ = (id) => document.getElementById(id);
  const form = $('plan-form');
  const queryView = new URLSearchParams(location.search).get('view');
  const view = TOOL_VIEWS.includes(queryView) ? queryView : 'plan';
  const status = view === 'plan' ? $('status') : $(view + '-status');

  let worker = null;
  let lastId = 0;
  let lastFields = null;
  let stepId = 0;
  const stepAnswers = new Map();  // stepId => resolve
  let plansShown = 0;
  let table = new Uint8Array(0);     // the table's bytes, as the download holds them
  let lineStarts = new Uint32Array(1);  // where each line starts, then the end
  let tablePage = 0;
  const downloadUrls = [];

  function setState(state, message, failed) {
    document.body.dataset.state = state;
    status.textContent = message;
    status.classList.toggle('failed', Boolean(failed));
  }

  // The fields as typed, blanks and all: the command's reader decides what
  // a text is, as it does for the command line.
  function readFields() {
    const fields = {};
    for (const name of TEXTS) fields[name] = $(name).value;
    for (const name of FLAGS) fields[name] = $(name).checked;
    return fields;
  }

  function clearErrors() {
    for (const name of TEXTS) {
      $(name + '-error').textContent = '';
      $(name).removeAttribute('aria-invalid');
    }
  }

  function showErrors(errors) {
    let first = null;
    for (const { field, message } of errors) {
      const input = $(field);
      const where = $(field + '-error');
      if (!input || !where) continue;
      where.textContent = message;
      input.setAttribute('aria-invalid', 'true');
      if (!first) first = input;
    }
    if (first) first.focus();
  }

  function showUnits() {
    const unit = $('inch').checked ? 'in' : 'mm';
    for (const span of document.querySelectorAll('.unit')) span.textContent = unit;
  }

  function setDownload(id, text, type) {
    const link = $(id);
    if (!text.length) {
      link.hidden = true;
      link.removeAttribute('href');
      return;
    }
    const url = URL.createObjectURL(new Blob([text], { type }));
    downloadUrls.push(url);
    link.href = url;
    link.hidden = false;
  }

  function showDrawing(svgText) {
    const drawing = $('drawing');
    drawing.replaceChildren();
    $('drawing-section').hidden = !svgText;
    if (!svgText) return;
    const parsed = new DOMParser().parseFromString(svgText, 'image/svg+xml');
    const svg = parsed.documentElement;
    if (svg.nodeName !== 'svg') return;
    drawing.appendChild(document.importNode(svg, true));
  }

  // A differential plan's train, drawn by the core as SVG.
  function showTrain(svgText) {
    const train = $('train');
    train.replaceChildren();
    $('train-section').hidden = !svgText;
    if (!svgText) return;
    const svg = new DOMParser().parseFromString(svgText, 'image/svg+xml').documentElement;
    if (svg.nodeName === 'svg') train.appendChild(document.importNode(svg, true));
  }

  const lineCount = () => lineStarts.length - 1;

  function tableLines(first, last) {
    const text = new TextDecoder().decode(table.subarray(lineStarts[first], lineStarts[last]));
    return text.replace(/\n$/, '');
  }

  // The table a page of lines at a time: a table of millions of lines would
  // take the browser seconds to lay out as one block.
  function showTablePage(page) {
    const lines = lineCount();
    const pages = Math.max(1, Math.ceil(lines / ROWS_PER_PAGE));
    tablePage = Math.min(Math.max(page, 0), pages - 1);
    const first = tablePage * ROWS_PER_PAGE;
    const last = Math.min(first + ROWS_PER_PAGE, lines);
    $('table-text').textContent = tableLines(first, last);
    $('page-info').textContent = lines
      ? `lines ${(first + 1).toLocaleString('en')}–${last.toLocaleString('en')} of ` +
        `${lines.toLocaleString('en')}`
      : '';
    const single = pages === 1;
    $('page-first').disabled = $('page-prev').disabled = single || tablePage === 0;
    $('page-next').disabled = $('page-last').disabled = single || tablePage === pages - 1;
  }

  // The division a line of the table is the row of, or -1 for the lines of
  // the header and the footer.
  function rowDivision(line) {
    const match = /^\s*(\d+)\s/.exec(tableLines(line, line + 1));
    return match ? Number(match[1]) : -1;
  }

  // The rows are in ascending order between the header and the footer, so
  // a division is found by bisection, however long the table.
  function goToDivision(text) {
    if (!/^\d+$/.test(text)) return;
    const wanted = Number(text);
    let low = 0;
    while (low < lineCount() && rowDivision(low) < 0) low++;
    let high = lineCount() - 1;
    while (high > low && rowDivision(high) < 0) high--;
    while (low < high) {
      const middle = Math.floor((low + high) / 2);
      if (rowDivision(middle) < wanted) low = middle + 1;
      else high = middle;
    }
    if (low < lineCount()) showTablePage(Math.floor(low / ROWS_PER_PAGE));
  }

  // What the plan is, for the page's title (and so for a bookmark): its
  // steps' title ("127 divisions on a 40:1 dividing head: differential
  // indexing ..."), else the console text's first line, the case that has
  // no plan.
  function planTitle(plan) {
    if (plan.steps) return plan.steps.title;
    return 'No plan: ' + plan.console.split('\n')[0].replace(/: [^:]*$/, '');
  }

  function showPlan(plan) {
    while (downloadUrls.length) URL.revokeObjectURL(downloadUrls.pop());
    $('results').hidden = false;
    document.title = `${planTitle(plan)} · ${PAGE_TITLE}`;
    $('console-text').textContent = plan.console;
    $('plan-json').textContent = plan.json;
    setDownload('download-table', plan.table, 'text/plain');
    setDownload('download-csv', plan.csv, 'text/csv');
    setDownload('download-svg', plan.svg, 'image/svg+xml');
    showDrawing(plan.svg);
    showTrain(plan.train);
    // A table too large for the page: the command that writes it.
    const skipped = JSON.parse(plan.json).table_not_written;
    const command = skipped ? /To write it: (.*)$/.exec(skipped) : null;
    $('table-note').hidden = !command;
    $('table-command').textContent = command ? command[1] : '';
    table = plan.table;
    lineStarts = plan.tableLineStarts;
    $('table-section').hidden = table.length === 0;
    showTablePage(0);
  }

  // The key a plan's place at the machine is kept under: its fields, in the
  // query string's order, so that the same plan finds its place again.
  function planKey(fields) {
    return fieldsQuery(fields).toString();
  }

  function askStep(division) {
    return new Promise((resolve, reject) => {
      stepId += 1;
      stepAnswers.set(stepId, { resolve, reject });
      worker.postMessage({ stepId, division });
    });
  }

  function onStep(answer) {
    const waiting = stepAnswers.get(answer.stepId);
    if (!waiting) return;
    stepAnswers.delete(answer.stepId);
    if (answer.failure) waiting.reject(new Error(answer.failure));
    else waiting.resolve(answer);
  }

  function wantsMachine() {
    return /^(1|true|yes|on)$/i.test(new URLSearchParams(location.search).get('machine') || '');
  }

  function setMachineQuery(on) {
    const query = new URLSearchParams(location.search);
    if (on) query.set('machine', '1');
    else query.delete('machine');
    try {
      history.replaceState(null, '', '?' + query.toString());
    } catch (e) {
      // A file:// page may not change its address.
    }
  }

  function onAnswer(event) {
    const answer = event.data;
    if (answer.stepId !== undefined) {
      onStep(answer);
      return;
    }
    if (answer.ready) {
      if (document.body.dataset.state === 'loading') setState('ready', 'Ready.');
      if (TEXTS === null) {
        const plan = answer.fields.plan;
        TEXTS = plan.filter((f) => !f.flag).map((f) => f.field);
        FLAGS = plan.filter((f) => f.flag).map((f) => f.field);
        TOOL_FIELDS = {};
        for (const name of TOOL_VIEWS) TOOL_FIELDS[name] = answer.fields[name].map((f) => f.field);
        if (view === 'plan') startPlan();
        else startTool();
      }
      return;
    }
    if (answer.loadFailure) {
      setState('failed', 'The planner could not be loaded: ' + answer.loadFailure, true);
      return;
    }
    if (answer.id !== lastId) return;  // a later plan has been asked for
    plansShown += 1;
    document.body.dataset.plans = String(plansShown);
    $('plan').disabled = false;
    if (view !== 'plan') {
      onToolAnswer(answer);
      return;
    }
    if (answer.errors) {
      document.title = PAGE_TITLE;
      showErrors(answer.errors);
      setState('invalid', 'Check the marked field.', true);
    } else if (answer.failure) {
      setState('failed', 'The planner failed: ' + answer.failure, true);
    } else {
      showPlan(answer.plan);
      const steps = answer.plan.steps;
      MachineView.setPlan(steps, planKey(lastFields), askStep);
      $('machine-entry').hidden = !steps;
      setState('done', 'Planned.');
      if (steps && wantsMachine()) MachineView.open();
    }
  }

  // The chart's CSV as rows of cells: a cell in double quotes may hold
  // commas, and "" in it is one quote.
  function csvRows(text) {
    const rows = [];
    for (const line of text.replace(/\n$/, '').split('\n')) {
      const cells = [];
      const cell = /("(?:[^"]|"")*"|[^,]*)(,|$)/g;
      let match;
      while ((match = cell.exec(line)) !== null) {
        const value = match[1];
        cells.push(value.startsWith('"') ? value.slice(1, -1).replace(/""/g, '"') : value);
        if (!match[2]) break;
      }
      rows.push(cells);
    }
    return rows;
  }

  function showChartTable(csv) {
    const tableElement = $('chart-table');
    tableElement.replaceChildren();
    const [header, ...rows] = csvRows(csv);
    const head = tableElement.createTHead().insertRow();
    for (const name of header) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = name;
      head.appendChild(th);
    }
    const body = tableElement.createTBody();
    for (const cells of rows) {
      const row = body.insertRow();
      for (const value of cells) row.insertCell().textContent = value;
    }
  }

  function showTool(result) {
    while (downloadUrls.length) URL.revokeObjectURL(downloadUrls.pop());
    $(view + '-results').hidden = false;
    $(view + '-text').textContent = result.console;
    setDownload(view + '-download-csv', result.csv, 'text/csv');
    setDownload(view + '-download-json', result.json, 'application/json');
    if (view === 'chart') {
      showChartTable(result.csv);
      document.title = `${result.console.split('\n')[0]} · ${PAGE_TITLE}`;
    } else {
      setDownload('design-download-svg', result.svg, 'image/svg+xml');
      const drawing = $('design-drawing');
      drawing.replaceChildren();
      const svg = new DOMParser().parseFromString(result.svg, 'image/svg+xml').documentElement;
      if (svg.nodeName === 'svg') drawing.appendChild(document.importNode(svg, true));
      document.title = `${result.console.split('\n')[0]} · ${PAGE_TITLE}`;
    }
  }

  function onToolAnswer(answer) {
    $(view + '-go').disabled = false;
    if (answer.errors) {
      document.title = PAGE_TITLE;
      let first = null;
      for (const { field, message } of answer.errors) {
        const input = $(`${view}-${field}`);
        const where = $(`${view}-${field}-error`);
        if (!input || !where) continue;
        where.textContent = message;
        input.setAttribute('aria-invalid', 'true');
        if (!first) first = input;
      }
      if (first) first.focus();
      setState('invalid', 'Check the marked field.', true);
    } else if (answer.failure) {
      setState('failed', 'The planner failed: ' + answer.failure, true);
    } else {
      showTool(answer.tool);
      setState('done', view === 'chart' ? 'Charted.' : 'Designed.');
    }
  }

  function readToolFields() {
    const fields = {};
    for (const name of TOOL_FIELDS[view]) fields[name] = $(`${view}-${name}`).value;
    return fields;
  }

  // The view's fields from the query string, or null when it names none.
  function fillToolFromQuery() {
    const query = new URLSearchParams(location.search);
    let any = false;
    const fields = {};
    for (const name of TOOL_FIELDS[view]) {
      fields[name] = query.has(name) ? query.get(name) : '';
      if (query.has(name)) {
        $(`${view}-${name}`).value = fields[name];
        any = true;
      }
    }
    return any ? fields : null;
  }

  function runTool(fields) {
    for (const name of TOOL_FIELDS[view]) {
      $(`${view}-${name}-error`).textContent = '';
      $(`${view}-${name}`).removeAttribute('aria-invalid');
    }
    if (document.body.dataset.state === 'planning') {
      worker.terminate();
      startWorker();
    }
    lastId += 1;
    setState('planning', view === 'chart' ? 'Charting…' : 'Designing…');
    worker.postMessage({ id: lastId, view, fields });
  }

  // The page shows one view: the plan's, or the chart's or the design's.
  function showView() {
    form.hidden = view !== 'plan';
    $('chart-view').hidden = view !== 'chart';
    $('design-view').hidden = view !== 'design';
    for (const name of ['plan', 'chart', 'design']) {
      if (name === view) $('view-' + name).setAttribute('aria-current', 'page');
    }
    if (view === 'plan') return;
    $(view + '-form').addEventListener('submit', (event) => {
      event.preventDefault();
      if (TOOL_FIELDS === null) {
        submitWaiting = true;
        return;
      }
      const fields = readToolFields();
      const query = new URLSearchParams({ view });
      for (const name of TOOL_FIELDS[view]) if (fields[name] !== '') query.set(name, fields[name]);
      try {
        history.replaceState(null, '', '?' + query.toString());
      } catch (e) {
        // A file:// page may not change its address.
      }
      runTool(fields);
    });
  }

  function startWorker() {
    const source = new Blob([self.PLAN_WORKER_SOURCE], { type: 'text/javascript' });
    worker = new Worker(URL.createObjectURL(source));
    worker.onmessage = onAnswer;
    worker.onerror = (event) => {
      setState('failed', 'The planner could not be started: ' + (event.message || 'error'), true);
    };
  }

  function plan(fields) {
    clearErrors();
    // A worker still busy with the last plan would answer this one only
    // after it: start afresh instead.
    if (document.body.dataset.state === 'planning') {
      worker.terminate();
      startWorker();
    }
    for (const waiting of stepAnswers.values()) waiting.reject(new Error('a new plan was asked for'));
    stepAnswers.clear();
    lastFields = fields;
    lastId += 1;
    setState('planning', 'Planning…');
    worker.postMessage({ id: lastId, fields });
  }

  // Fills the fields from the query string. Returns its fields as it gives
  // them, or null when it names none: planned as given, since a field drops
  // the line breaks of a text put into it, which the command would refuse.
  function fillFromQuery() {
    const query = new URLSearchParams(location.search);
    let any = false;
    const fields = {};
    for (const name of TEXTS) {
      fields[name] = query.has(name) ? query.get(name) : '';
      if (query.has(name)) {
        $(name).value = fields[name];
        any = true;
      }
    }
    for (const name of FLAGS) {
      if (query.has(name)) {
        $(name).checked = !/^(0|false|no|off)$/i.test(query.get(name));
        any = true;
      }
      fields[name] = $(name).checked;
    }
    return any ? fields : null;
  }

  // The address names the plan on show, so that it can be bookmarked.
  function fieldsQuery(fields) {
    const query = new URLSearchParams();
    for (const name of TEXTS) if (fields[name] !== '') query.set(name, fields[name]);
    for (const name of FLAGS) if (fields[name]) query.set(name, '1');
    return query;
  }

  function recordQuery(fields) {
    try {
      history.replaceState(null, '', '?' + fieldsQuery(fields).toString());
    } catch (e) {
      // A file:// page may not change its address; the plan stands anyway.
    }
  }

  // A plan (or a chart or a design) asked for before the planner named its
  // fields is made once it has.
  let submitWaiting = false;
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (TEXTS === null) {
      submitWaiting = true;
      return;
    }
    const fields = readFields();
    recordQuery(fields);
    plan(fields);
  });
  $('inch').addEventListener('change', showUnits);
  $('page-first').addEventListener('click', () => showTablePage(0));
  $('page-prev').addEventListener('click', () => showTablePage(tablePage - 1));
  $('page-next').addEventListener('click', () => showTablePage(tablePage + 1));
  $('page-last').addEventListener('click', () => showTablePage(Infinity));
  $('machine-open').addEventListener('click', () => {
    if (MachineView.open()) setMachineQuery(true);
  });
  $('machine-close').addEventListener('click', () => {
    MachineView.close();
    setMachineQuery(false);
    $('machine-open').focus();
  });
  $('goto-division').addEventListener('change', (e) => goToDivision(e.target.value.trim()));

  document.body.dataset.plans = '0';
  setState('loading', 'Loading the planner…');
  try {
    startWorker();
  } catch (error) {
    setState('failed', 'The planner could not be started: ' + error, true);
    return;
  }
  // Served, the page can be installed and used offline; from file:// the
  // browser may fetch neither the manifest nor a service worker.
  if (/^https?:$/.test(location.protocol)) {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
  }
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('service_worker.js').catch(() => {
      // Without it the page works as before, only not offline.
    });
  }
  showView();
  if (view !== 'plan') return;
  showUnits();

  // The chart's or the design's view once its fields are known: those of
  // the query string charted or designed, or one asked for meanwhile.
  function startTool() {
    const toolQuery = fillToolFromQuery();
    if (toolQuery) runTool(toolQuery);
    else if (submitWaiting) $(view + '-form').requestSubmit();
  }

  // The plan's view once its fields are known: those of the query string
  // planned, else the way back to the machine.
  function startPlan() {
    const fromQuery = fillFromQuery();
    // Opened without a plan (as an installed app starts): the way back to
    // the plan last stepped through at the machine.
    const last = fromQuery ? null : MachineView.lastPlan();
    if (last) {
      $('resume-link').href = '?' + last.key + '&machine=1';
      $('resume-link').textContent =
        `Back to the machine: ${last.title}, at ${last.laps > 1 ? 'step' : 'division'} ${last.division}`;
      $('resume').hidden = false;
    }
    showUnits();
    if (fromQuery) {
      plan(fromQuery);
    } else if (submitWaiting) {
      form.requestSubmit();
    }
  }
})();
