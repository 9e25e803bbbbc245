// The page at the machine: a plan's steps one at a time, for a tablet or a
// phone held beside the dividing head. The key figure (the pair of holes, or
// the holes to count on the circle) in type of at least a tenth of the
// screen's height, the step in words, the next step small beneath, and the
// plates drawn with this step's holes marked.
//
// Next, Back and Jump move through the steps, and so do the keys a foot
// pedal or a presenter clicker sends (Space, Enter, Page Down, Right arrow
// forward; Page Up, Left arrow back). Each step passed with Next is ticked,
// and the ticks are counted as the heading counts: "Division 4 of 9", "3 of
// 9 divisions ticked" (the start, step 0, is no division made).
// The place and the ticks are kept in the browser's localStorage, one entry
// per plan (its fields), so that a reload, a closed tab or a restarted
// tablet comes back at the same step; Start again clears them. Which plan
// was stepped last is kept too, for a page opened without one. Nothing
// leaves the device. The screen is kept on with the Screen Wake Lock API
// where the browser has it.
//
// The steps come from the planning core (web_step, through the worker), as
// the command's step list and the step sheet word them: this file only lays
// them out. planner.js hands over each plan with MachineView.setPlan().
//
// For tests, <body> carries data-step: the division whose step is on show
// (for the steps of an angle, the step's number).
'use strict';

(function () {
  const STORE_PREFIX = 'vernier-plates.steps:';
  // The plan stepped last, for a page opened without one (an installed
  // app starts so): the key of its entry.
  const LAST_KEY = 'vernier-plates.last-steps';
  // The figure's height against the screen's: at least a tenth, legible at
  // two metres; as large as the width allows up to the most.
  const FIGURE_LEAST = 0.105;
  const FIGURE_MOST = 0.2;
  const CHAR_WIDTH = 0.8;  // of the type size, for the figure's heavy sans, with room
  const SVG_NS = 'http://www.w3.org/2000/svg';
  const RADIUS = 50;

  const $ = (id) => document.getElementById(id);

  let outline = null;   // method, title, divisions, last, show_turns, full_turn, numbering, plates

  // The last step: N, or K where the plan is of its first K steps.
  function lastStep() {
    return outline.last !== undefined ? outline.last : outline.divisions;
  }
  let planKey = '';
  let askStep = null;   // division => Promise of {step, next}
  let division = 0;
  let done = [];        // the steps ticked: ascending, disjoint [first, last] ranges
  let isOpen = false;
  let serial = 0;
  let resumed = '';
  let wakeLock = null;
  let markLayers = [];  // per plate: the <g> that holds this step's marks

  // --- The ticks, as ranges: a plan can have millions of steps.

  function isDone(d) {
    return done.some(([first, last]) => d >= first && d <= last);
  }

  function addDone(d) {
    if (isDone(d)) return;
    const ranges = done.concat([[d, d]]).sort((a, b) => a[0] - b[0]);
    done = [];
    for (const range of ranges) {
      const last = done[done.length - 1];
      if (last && range[0] <= last[1] + 1) last[1] = Math.max(last[1], range[1]);
      else done.push(range.slice());
    }
  }

  // The divisions (or the steps of an angle) ticked, 1 to N, as the heading
  // counts them: "Division 5 of 48" is the fifth of 48 moves. Step 0, the
  // start, is ticked too, but is no division made.
  function doneCount() {
    return done.reduce((sum, [first, last]) =>
      sum + Math.max(0, Math.min(last, lastStep()) - Math.max(first, 1) + 1), 0);
  }

  // --- The place kept in the browser.

  function storeKey() {
    return STORE_PREFIX + planKey;
  }

  function save() {
    try {
      localStorage.setItem(storeKey(),
        JSON.stringify({ division, done, title: outline.title, laps: outline.laps }));
      localStorage.setItem(LAST_KEY, planKey);
    } catch (e) {
      // Storage refused (private mode, full): the steps still work.
    }
  }

  function load() {
    try {
      const saved = JSON.parse(localStorage.getItem(storeKey()) || 'null');
      if (!saved || !Number.isInteger(saved.division)) return null;
      const ranges = Array.isArray(saved.done) ? saved.done : [];
      return {
        division: Math.min(Math.max(saved.division, 0), lastStep()),
        done: ranges.filter((r) => Array.isArray(r) && r.length === 2 &&
          Number.isInteger(r[0]) && Number.isInteger(r[1]) && r[0] <= r[1]),
      };
    } catch (e) {
      return null;
    }
  }

  // --- The drawing of the plates.

  function svgElement(name, attributes) {
    const element = document.createElementNS(SVG_NS, name);
    for (const [key, value] of Object.entries(attributes || {})) element.setAttribute(key, value);
    return element;
  }

  function holePoint(hole, holes, radius) {
    const angle = (2 * Math.PI * hole) / holes;
    return [radius * Math.sin(angle), -radius * Math.cos(angle)];
  }

  function buildPlates() {
    const box = $('step-plates');
    box.replaceChildren();
    markLayers = [];
    for (const plate of outline.plates) {
      const figure = document.createElement('figure');
      const svg = svgElement('svg', { viewBox: '-62 -62 124 124', role: 'img' });
      svg.appendChild(svgElement('circle', { r: RADIUS + 8, class: 'plate-edge' }));
      svg.appendChild(svgElement('circle', { r: RADIUS, class: 'pitch-circle' }));
      svg.appendChild(svgElement('path', { d: 'M0,-61 l-3,-0 l3,5 l3,-5 z', class: 'zero-mark' }));
      const holes = plate.drilled.length ? plate.drilled : null;
      const count = holes ? holes.length : plate.holes;
      const size = Math.min(2.4, (Math.PI * RADIUS) / plate.holes * 0.7);
      const dots = svgElement('g', { class: 'holes' });
      for (let i = 0; i < count; i++) {
        const [x, y] = holePoint(holes ? holes[i] : i, plate.holes, RADIUS);
        dots.appendChild(svgElement('circle', { cx: x.toFixed(2), cy: y.toFixed(2), r: size.toFixed(2) }));
      }
      svg.appendChild(dots);
      const marks = svgElement('g', { class: 'marks' });
      svg.appendChild(marks);
      markLayers.push({ svg, marks, plate });
      const caption = document.createElement('figcaption');
      caption.textContent = plate.name;
      figure.append(svg, caption);
      box.appendChild(figure);
    }
  }

  function drawMarks(step) {
    markLayers.forEach(({ svg, marks, plate }, index) => {
      marks.replaceChildren();
      const here = step.marks.filter((m) => m.plate === index);
      for (const mark of here) {
        const [x, y] = holePoint(mark.hole, plate.holes, RADIUS);
        marks.appendChild(svgElement('line', { x1: 0, y1: 0, x2: x.toFixed(2), y2: y.toFixed(2), class: 'mark-ray' }));
        marks.appendChild(svgElement('circle', { cx: x.toFixed(2), cy: y.toFixed(2), r: 5, class: 'mark' }));
        const [lx, ly] = holePoint(mark.hole, plate.holes, RADIUS - 17);
        const label = svgElement('text', { x: lx.toFixed(2), y: (ly + 4.5).toFixed(2), class: 'mark-label' });
        label.textContent = mark.label;
        marks.appendChild(label);
      }
      const which = here.map((m) => 'hole ' + m.label).join(', ');
      svg.setAttribute('aria-label', plate.name + (which ? ': ' + which + ' marked' : ''));
    });
  }

  // --- One step on show.

  function fitFigure() {
    const figure = $('step-figure');
    const height = window.innerHeight;
    const width = figure.clientWidth || window.innerWidth * 0.9;
    const chars = Math.max(2, [...figure.textContent].length);
    const size = Math.max(FIGURE_LEAST * height,
      Math.min(FIGURE_MOST * height, width / (chars * CHAR_WIDTH)));
    figure.style.fontSize = size.toFixed(1) + 'px';
  }

  function setText(id, text) {
    const element = $(id);
    element.textContent = text;
    element.hidden = text === '';
  }

  // For the steps of an angle of k laps a step is not its division: step d
  // stands at division d*k mod N, which the step gives as its position.
  function inLaps() {
    return outline.laps > 1;
  }

  function noun() {
    return inLaps() ? 'step' : 'division';
  }

  // "Division 5 of 48", or "Step 1 of 48, at division 5".
  function stepName(step) {
    return (inLaps() ? 'Step' : 'Division') + ` ${step.division} of ${outline.divisions}` +
      (inLaps() ? `, at division ${step.position}` : '');
  }

  function upNext(next) {
    if (!next) {
      return lastStep() < outline.divisions ? `Last step: the first ${lastStep()} of ${outline.divisions}.`
        : 'Last step: then the work is back at division 0.';
    }
    return `Next: ${noun()} ${next.division}${inLaps() ? `, at division ${next.position}` : ''}, ` +
      `${next.lead ? next.lead + ' ' : ''}${next.figure}` +
      (next.figure_note ? ` (${next.figure_note})` : '') + (next.then ? `, ${next.then}` : '');
  }

  // "3 of 48 divisions ticked": the count of the heading's "Division 4 of 48".
  function ticksText() {
    const count = doneCount();
    const all = lastStep();
    const what = all === 1 ? noun() : noun() + 's';
    return count === all
      ? `all ${all.toLocaleString('en')} ${what} ticked`
      : `${count.toLocaleString('en')} of ${all.toLocaleString('en')} ${what} ticked`;
  }

  function showTicks() {
    const text = ticksText();
    $('step-ticked').textContent = text[0].toUpperCase() + text.slice(1);
    $('step-tick').hidden = !isDone(division);
  }

  function render(step, next) {
    $('step-noun').textContent = inLaps() ? 'Step' : 'Division';
    $('step-division').textContent = String(step.division);
    $('step-of').textContent = String(outline.divisions);
    $('step-position').textContent = String(step.position);
    $('step-at').hidden = !inLaps();
    $('step-angle').textContent = step.angle;
    setText('step-lead', step.lead);
    $('step-figure').textContent = step.figure;
    setText('step-note', step.figure_note);
    setText('step-then', step.then ? step.then[0].toUpperCase() + step.then.slice(1) : '');
    $('step-instruction').textContent = step.instruction;
    const last = step.division === lastStep();
    setText('step-confirm', last ? outline.full_turn : '');
    $('step-upnext').textContent = upNext(next);
    $('step-back').disabled = step.division === 0;
    fitFigure();
    drawMarks(step);
    showTicks();
    $('step-announce').textContent = `${stepName(step)}. ` +
      step.instruction + (last ? ' ' + outline.full_turn + '.' : '');
    document.body.dataset.step = String(step.division);
  }

  async function show(d) {
    division = Math.min(Math.max(d, 0), lastStep());
    save();
    const asked = ++serial;
    delete document.body.dataset.step;
    let answer;
    try {
      answer = await askStep(division);
    } catch (error) {
      if (asked === serial && isOpen) {
        $('step-instruction').textContent = 'The step could not be had: ' + error.message;
      }
      return;
    }
    if (asked !== serial || !answer.step) return;  // a later step has been asked for
    render(answer.step, answer.next);
  }

  function clearResumed() {
    resumed = '';
    $('step-resumed').hidden = true;
  }

  function next() {
    if (!outline) return;
    clearResumed();
    addDone(division);
    if (division < lastStep()) {
      show(division + 1);
    } else {
      save();
      showTicks();
      $('step-announce').textContent = lastStep() < outline.divisions
        ? `The last step is ticked: the first ${lastStep()} are done.`
        : 'The last step is ticked: the full turn is done.';
    }
  }

  function back() {
    if (!outline || division === 0) return;
    clearResumed();
    show(division - 1);
  }

  function jump(text) {
    const wanted = text.trim();
    if (!/^\d+$/.test(wanted) || Number(wanted) > lastStep()) {
      $('step-announce').textContent = `No ${noun()} ${wanted}: the ${noun()}s are 0 to ${lastStep()}.`;
      $('step-jump').setAttribute('aria-invalid', 'true');
      return;
    }
    $('step-jump').removeAttribute('aria-invalid');
    clearResumed();
    show(Number(wanted));
  }

  function restart() {
    if (!outline) return;
    done = [];
    try {
      localStorage.removeItem(storeKey());
    } catch (e) {
      // nothing kept
    }
    resumed = `Started again at ${noun()} 0: the ticks are cleared.`;
    $('step-resumed').textContent = resumed;
    $('step-resumed').hidden = false;
    show(0);
  }

  // --- The screen kept on.

  async function keepAwake() {
    const status = $('wake-status');
    if (!('wakeLock' in navigator)) {
      status.textContent = 'This browser cannot keep the screen on: give it a long sleep time.';
      return;
    }
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      status.textContent = 'The screen is kept on.';
      wakeLock.addEventListener('release', () => {
        wakeLock = null;
        if (isOpen) status.textContent = 'The screen may sleep.';
      });
    } catch (error) {
      status.textContent = 'The screen may sleep (' + (error.message || error.name) + ').';
    }
  }

  function letGo() {
    if (wakeLock) wakeLock.release().catch(() => {});
    wakeLock = null;
  }

  // --- Opening and closing.

  function open() {
    if (!outline) return false;
    isOpen = true;
    document.body.classList.add('at-machine');
    $('machine').hidden = false;
    $('step-title').textContent = outline.title;
    // How the holes the steps name are numbered on their circles.
    setText('step-numbering', outline.numbering || '');
    $('step-jump-label').textContent = inLaps() ? 'Jump to step' : 'Jump to division';
    $('step-resumed').textContent = resumed;
    $('step-resumed').hidden = resumed === '';
    keepAwake();
    show(division);
    $('step-next').focus();
    return true;
  }

  function close() {
    isOpen = false;
    letGo();
    document.body.classList.remove('at-machine');
    $('machine').hidden = true;
  }

  // A plan's steps (outline null for a plan without any), the key its place
  // is kept under, and the way to ask for a step.
  function setPlan(newOutline, key, ask) {
    if (isOpen) close();
    outline = newOutline;
    planKey = key;
    askStep = ask;
    serial++;
    division = 0;
    done = [];
    resumed = '';
    if (!outline) return;
    buildPlates();
    const saved = load();
    if (saved && (saved.division > 0 || saved.done.length)) {
      division = saved.division;
      done = saved.done;
      resumed = `Back at ${noun()} ${division} of ${outline.divisions}, where this plan was ` +
        `left, with ${ticksText()}. Start again clears it.`;
    }
  }

  document.addEventListener('keydown', (event) => {
    if (!isOpen || event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target instanceof Element ? event.target : document.body;
    const inField = target.closest('input, textarea, select');
    // Space and Enter on a control work it, as everywhere; elsewhere they
    // are the pedal's Next.
    const onControl = target.closest('button, a, input, textarea, select, summary');
    const key = event.key;
    if (key === 'PageDown' || (key === 'ArrowRight' && !inField)) {
      event.preventDefault();
      next();
    } else if (key === 'PageUp' || (key === 'ArrowLeft' && !inField)) {
      event.preventDefault();
      back();
    } else if ((key === ' ' || key === 'Enter') && !onControl) {
      event.preventDefault();
      next();
    }
  });

  $('step-next').addEventListener('click', next);
  // After Back the pedal still means forward: the focus goes to Next.
  $('step-back').addEventListener('click', () => {
    back();
    $('step-next').focus();
  });
  $('step-restart').addEventListener('click', () => {
    restart();
    $('step-next').focus();
  });
  $('step-jump-form').addEventListener('submit', (event) => {
    event.preventDefault();
    jump($('step-jump').value);
  });
  window.addEventListener('resize', () => {
    if (isOpen) fitFigure();
  });
  document.addEventListener('visibilitychange', () => {
    if (isOpen && document.visibilityState === 'visible' && !wakeLock) keepAwake();
  });

  // The plan stepped last and where: {key, title, division, laps}, or null.
  function lastPlan() {
    try {
      const key = localStorage.getItem(LAST_KEY);
      const saved = key && JSON.parse(localStorage.getItem(STORE_PREFIX + key) || 'null');
      if (!saved || !Number.isInteger(saved.division) || typeof saved.title !== 'string') return null;
      return { key, title: saved.title, division: saved.division, laps: saved.laps || 1 };
    } catch (e) {
      return null;
    }
  }

  window.MachineView = { setPlan, open, close, isOpen: () => isOpen, lastPlan };
})();
