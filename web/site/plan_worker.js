// The planner's worker: runs the planning core, compiled to WebAssembly, off
// the page's thread, so that a long search or a table of millions of rows
// never freezes the page. tools/web.sh puts this file after the emscripten
// module (which defines createPlannerModule) into one script, which the page
// starts as a worker from a blob, since a worker cannot be loaded from a
// file:// page.
//
// A request is {id, fields}: the fields as the user typed them, strings, ""
// for one left empty, and inch true or false. The answer is {id, errors} for
// bad input (a list of {field, message}), {id, plan} with the texts of a plan,
// or {id, failure} when the module itself failed (it is then loaded afresh).
'use strict';

// The order of web_plan's arguments and the texts web_text gives; they match
// web/planner_binding.cc.
const FIELD_ORDER = ['n', 'ratio', 'diameter', 'drill', 'web', 'tolerance', 'have'];
const TEXT = { json: 0, console: 1, table: 2, csv: 3, svg: 4, errors: 5 };
const PLAN_OK = 0;

let planner = null;

function loadPlanner() {
  planner = createPlannerModule().then((module) => ({
    plan: module.cwrap('web_plan', 'number', FIELD_ORDER.map(() => 'string').concat(['number'])),
    text: module.cwrap('web_text', 'string', ['number']),
  }));
}

function runPlan(p, fields) {
  const status = p.plan(...FIELD_ORDER.map((name) => String(fields[name] ?? '')),
                        fields.inch ? 1 : 0);
  if (status !== PLAN_OK) return { errors: JSON.parse(p.text(TEXT.errors)) };
  return {
    plan: {
      json: p.text(TEXT.json),
      console: p.text(TEXT.console),
      table: p.text(TEXT.table),
      csv: p.text(TEXT.csv),
      svg: p.text(TEXT.svg),
    },
  };
}

self.onmessage = async (event) => {
  const { id, fields } = event.data;
  try {
    if (!planner) loadPlanner();
    const answer = runPlan(await planner, fields);
    self.postMessage({ id, ...answer });
  } catch (error) {
    planner = null;
    self.postMessage({ id, failure: String(error && error.message ? error.message : error) });
  }
};

// Load at once, so that the first plan does not wait for the compilation.
loadPlanner();
planner.then(() => self.postMessage({ ready: true }),
             (error) => self.postMessage({ loadFailure: String(error) }));
