// The planner's worker: runs the planning core, compiled to WebAssembly, off
// the page's thread, so that a long search or a table of millions of rows
// never freezes the page. tools/web.sh puts this file after the emscripten
// module (which defines createPlannerModule) into one script, which the page
// starts as a worker from a blob, since a worker cannot be loaded from a
// file:// page.
//
// Loaded, it says {ready, fields}: the fields of each view, {plan, chart,
// design}, each a list [{field, flag, label}], as the module names them. A request is {id, fields}: the fields as the user
// typed them, strings, "" for one left empty, and a flag's true or false. The answer is {id, errors} for
// bad input (a list of {field, message}), {id, plan} with the texts of a plan,
// or {id, failure} when the module itself failed (it is then loaded afresh).
// A plan's answer has its steps' outline too (steps: method, title, N, the
// plates), or null when it has none. A request {stepId, division} asks for
// a step of the last plan; the answer is {stepId, step, next}: that step and
// the one after it (null after the last), as the module words them.
// A request {id, view, fields} with view 'chart' or 'design' asks for the
// index chart or the plate's design, the fields named as those commands'
// options; the answer is {id, tool} with its texts (console, json, csv, and
// the design's svg), or {id, errors} as for a plan.
// The table comes as bytes, with the offset where each of its lines starts,
// both transferred rather than copied: a table can be hundreds of megabytes.
'use strict';

// The texts web_text gives; they match web/planner_binding.cc. The fields
// web_plan, web_chart and web_design read come from the module itself
// (web_page_fields).
const TEXT = { json: 0, console: 1, table: 2, csv: 3, svg: 4, errors: 5, train: 6, steps: 7, step: 8 };
const PLAN_OK = 0;
const NEWLINE = 10;

let planner = null;

function loadPlanner() {
  planner = createPlannerModule().then((module) => ({
    module,
    plan: module.cwrap('web_plan', 'number', ['string']),
    step: module.cwrap('web_step', 'number', ['number']),
    chart: module.cwrap('web_chart', 'number', ['string']),
    design: module.cwrap('web_design', 'number', ['string']),
    fields: JSON.parse(module.cwrap('web_page_fields', 'string', [])()),
  }));
}

// A text of the last plan as bytes of the module's memory, copied out.
function textBytes(module, which) {
  const start = module._web_text(which);
  return module.HEAPU8.slice(start, start + module._web_text_size(which));
}

function textString(module, which) {
  return new TextDecoder().decode(textBytes(module, which));
}

// Where each line starts, and one entry more: where the text ends.
function lineStarts(bytes) {
  let count = 0;
  for (let i = 0; i < bytes.length; i++) if (bytes[i] === NEWLINE) count++;
  const last = bytes.length && bytes[bytes.length - 1] !== NEWLINE;
  const starts = new Uint32Array(count + (last ? 1 : 0) + 1);
  let line = 1;
  for (let i = 0; i < bytes.length; i++) {
    if (bytes[i] === NEWLINE && i + 1 < bytes.length) starts[line++] = i + 1;
  }
  starts[starts.length - 1] = bytes.length;
  return starts;
}

function stepsOutline(module) {
  const text = textString(module, TEXT.steps);
  return text ? JSON.parse(text) : null;
}

// A step of the last plan, or null when it has no such division.
function stepOf(p, division) {
  if (!p.step(division)) return null;
  return JSON.parse(textString(p.module, TEXT.step));
}

function runStep(p, division) {
  const step = stepOf(p, division);
  return { step, next: step ? stepOf(p, division + 1) : null };
}

// A field's text as UTF-8 can hold it: a lone surrogate, which has no
// UTF-8, becomes U+FFFD, as the browser encodes it anywhere else.
function wellFormed(text) {
  return new TextDecoder().decode(new TextEncoder().encode(text));
}

// The fields go to the module as one JSON object, whose strings carry every
// character typed, a NUL too: as C strings a NUL would cut a field short.
function runPlan(p, fields) {
  const m = p.module;
  const given = {};
  for (const { field, flag } of p.fields.plan) {
    given[field] = flag ? Boolean(fields[field]) : wellFormed(String(fields[field] ?? ''));
  }
  const status = p.plan(JSON.stringify(given));
  if (status !== PLAN_OK) return { answer: { errors: JSON.parse(textString(m, TEXT.errors)) } };
  const table = textBytes(m, TEXT.table);
  const starts = lineStarts(table);
  return {
    answer: {
      plan: {
        json: textString(m, TEXT.json),
        console: textString(m, TEXT.console),
        table,
        tableLineStarts: starts,
        csv: textString(m, TEXT.csv),
        svg: textString(m, TEXT.svg),
        train: textString(m, TEXT.train),
        steps: stepsOutline(m),
      },
    },
    transfer: [table.buffer, starts.buffer],
  };
}

// The chart or the design of the fields, as the command gives them.
function runTool(p, view, fields) {
  const m = p.module;
  const given = {};
  for (const { field } of p.fields[view]) given[field] = wellFormed(String(fields[field] ?? ''));
  const status = p[view](JSON.stringify(given));
  if (status !== PLAN_OK) return { answer: { errors: JSON.parse(textString(m, TEXT.errors)) } };
  return {
    answer: {
      tool: {
        json: textString(m, TEXT.json),
        console: textString(m, TEXT.console),
        csv: textString(m, TEXT.csv),
        svg: textString(m, TEXT.svg),
      },
    },
  };
}

self.onmessage = async (event) => {
  if (event.data.stepId !== undefined) {
    const { stepId, division } = event.data;
    try {
      self.postMessage({ stepId, ...runStep(await planner, division) });
    } catch (error) {
      self.postMessage({ stepId, failure: String(error && error.message ? error.message : error) });
    }
    return;
  }
  const { id, view, fields } = event.data;
  try {
    if (!planner) loadPlanner();
    const { answer, transfer } = view === 'chart' || view === 'design'
      ? runTool(await planner, view, fields) : runPlan(await planner, fields);
    self.postMessage({ id, ...answer }, transfer || []);
  } catch (error) {
    planner = null;
    self.postMessage({ id, failure: String(error && error.message ? error.message : error) });
  }
};

// Load at once, so that the first plan does not wait for the compilation.
loadPlanner();
planner.then((p) => self.postMessage({ ready: true, fields: p.fields }),
             (error) => self.postMessage({ loadFailure: String(error) }));
