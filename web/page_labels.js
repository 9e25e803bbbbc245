// Writes the labels of the page's fields into index.html from the tables
// of the commands' options, as the planner's module names them
// (web_page_fields): each field's label is declared once, beside its
// option, and the page keeps only the empty label element, where its
// layout wants it. A label element left empty, or a field with no label
// element, is an error, so that the page and the tables cannot part.
//
//   node page_labels.js MODULE.js INDEX.html OUT.html
'use strict';
const fs = require('fs');
const path = require('path');

const [moduleFile, pageFile, outFile] = process.argv.slice(2);
if (!outFile) {
  console.error('usage: node page_labels.js MODULE.js INDEX.html OUT.html');
  process.exit(2);
}

function html(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function escapeRegExp(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

// The label as the page shows it: "{unit}" is the unit of the lengths,
// which the inch field changes (planner.js's showUnits).
function labelHtml(label) {
  return html(label).replace('{unit}', '<span class="unit">mm</span>');
}

// The page with the label of the field whose element has the id written
// into its label element: <label for="ID"></label>, or a label around a
// checkbox, <label><input ... id="ID" ...></label>.
function withLabel(page, id, label) {
  const forId = new RegExp(`(<label for="${escapeRegExp(id)}">)(</label>)`, 'g');
  const around = new RegExp(`(<label><input [^>]*\\bid="${escapeRegExp(id)}"[^>]*>)(</label>)`, 'g');
  const found = (page.match(forId) || []).length + (page.match(around) || []).length;
  if (found !== 1) throw new Error(`${found} empty label elements for the field ${id}`);
  return page.replace(forId, `$1${labelHtml(label)}$2`)
    .replace(around, `$1 ${labelHtml(label)}$2`);
}

async function main() {
  const createPlannerModule = require(path.resolve(moduleFile));
  const module = await createPlannerModule();
  const views = JSON.parse(module.cwrap('web_page_fields', 'string', [])());
  let page = fs.readFileSync(pageFile, 'utf8');
  for (const [view, fields] of Object.entries(views)) {
    for (const { field, label } of fields) {
      if (!label) throw new Error(`the field ${field} of the ${view} view has no label`);
      page = withLabel(page, view === 'plan' ? field : `${view}-${field}`, label);
    }
  }
  const left = page.match(/<label for="[^"]*"><\/label>|<label><input [^>]*><\/label>/);
  if (left) throw new Error(`a label element no field's label fills: ${left[0]}`);
  fs.writeFileSync(outFile + '.tmp', page);
  fs.renameSync(outFile + '.tmp', outFile);
}

main().catch((error) => {
  console.error(`page_labels.js: ${error.message}`);
  process.exit(1);
});
