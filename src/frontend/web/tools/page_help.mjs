// Puts the README's "Keys and buttons" section into the page as its help
// panel, so the page and the README never tell two stories.
//
//   node page_help.mjs README.md page/index.html OUT/index.html
// The template's <!-- help --> line becomes the section as HTML (headings,
// tables, paragraphs, `code`); the section is everything from its heading to
// the next second-level heading.
import { readFileSync, writeFileSync } from 'node:fs';

const SECTION = '## Keys and buttons';
const PLACE = '<!-- help -->';

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}
function inline(text) {
  return escapeHtml(text).replace(/`([^`]+)`/g, '<code>$1</code>').replace(/\*\*([^*]+)\*\*/g, '<strong>$1</strong>');
}
function cells(line) {
  return line.trim().replace(/^\|/, '').replace(/\|$/, '').split('|').map((c) => c.trim());
}

export function helpHtml(readme) {
  const lines = readme.split('\n');
  const start = lines.indexOf(SECTION);
  if (start < 0) throw new Error('the README has no "' + SECTION + '" section');
  let end = lines.findIndex((l, i) => i > start && l.startsWith('## '));
  if (end < 0) end = lines.length;
  const out = [];
  let table = null, paragraph = [];
  const endParagraph = () => {
    if (paragraph.length) out.push('<p>' + inline(paragraph.join(' ')) + '</p>');
    paragraph = [];
  };
  const endTable = () => {
    if (table) out.push('<table>' + table.join('') + '</table>');
    table = null;
  };
  const flush = () => { endParagraph(); endTable(); };
  for (const line of lines.slice(start + 1, end)) {
    if (line.startsWith('### ')) {
      flush();
      out.push('<h3>' + inline(line.slice(4)) + '</h3>');
    } else if (line.startsWith('|')) {
      if (/^\|[\s|:-]+\|$/.test(line.trim())) continue;  // the rule under the header
      endParagraph();
      const tag = table ? 'td' : 'th';
      table = table || [];
      table.push('<tr>' + cells(line).map((c) => `<${tag}>${inline(c)}</${tag}>`).join('') + '</tr>');
    } else if (!line.trim()) {
      flush();
    } else {
      endTable();
      paragraph.push(line.trim());
    }
  }
  flush();
  return out.join('\n');
}

if (process.argv.length === 5) {
  const [readme, template, output] = process.argv.slice(2);
  const page = readFileSync(template, 'utf8');
  if (!page.includes(PLACE)) throw new Error(template + ' has no ' + PLACE);
  writeFileSync(output, page.replace(PLACE, helpHtml(readFileSync(readme, 'utf8'))));
}
