// Puts the emscripten module and the worker's script into one script for the
// page, as a string that the page starts as a worker from a blob: a page
// opened from file:// may not start a worker from a file.
//
//   node embed_worker.js MODULE.js WORKER.js OUT.js
'use strict';
const fs = require('fs');

const [moduleFile, workerFile, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error('usage: node embed_worker.js MODULE.js WORKER.js OUT.js');
  process.exit(2);
}
const source = fs.readFileSync(moduleFile, 'utf8') + '\n' + fs.readFileSync(workerFile, 'utf8');
const text = '// The planner\'s worker, built by tools/web.sh from plan_worker.js and the\n' +
             '// WebAssembly module of the planning core.\n' +
             'self.PLAN_WORKER_SOURCE = ' + JSON.stringify(source) + ';\n';
fs.writeFileSync(outFile + '.tmp', text);
fs.renameSync(outFile + '.tmp', outFile);
