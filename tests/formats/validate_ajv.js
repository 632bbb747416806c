#!/usr/bin/env node
// Validates JSON documents against the program's published schema with ajv (draft 2020-12, formats
// from ajv-formats), the validator of most JavaScript tools, as a second opinion beside
// python-jsonschema. ajv's strict mode as it comes (strictRequired stays off: the schema tells a
// document's kind by a "required" member that the branch does not describe), with every warning
// it would only log taken as a failure.
//
//     validate_ajv.js MODULES SCHEMA FILE...
//
// MODULES is the node_modules folder that holds ajv and ajv-formats. A FILE ending in .jsonl holds
// one document per line. Prints one line per document ("FILE: ok", or "FILE[:LINE]: invalid at
// /path: message" for each error) and exits 1 when any document is invalid, 2 when the schema does
// not compile cleanly in strict mode (a warning counts) or a file is not JSON.
"use strict";
const fs = require("fs");
const path = require("path");

const [modules, schemaPath, ...files] = process.argv.slice(2);
if (!modules || !schemaPath || files.length === 0) {
  console.log("usage: validate_ajv.js MODULES SCHEMA FILE...");
  process.exit(2);
}
const Ajv2020 = require(path.resolve(modules, "ajv/dist/2020")).default;
const addFormats = require(path.resolve(modules, "ajv-formats")).default;

const warnings = [];
const logger = {log: () => {}, warn: (...a) => warnings.push(a.join(" ")), error: (...a) => warnings.push(a.join(" "))};
const ajv = new Ajv2020({strictSchema: true, strictNumbers: true, strictTypes: true, strictTuples: true,
                         strictRequired: false, allErrors: true, logger});
addFormats(ajv);

let validate;
try {
  validate = ajv.compile(JSON.parse(fs.readFileSync(schemaPath, "utf8")));
} catch (error) {
  console.log(`${schemaPath}: does not compile in ajv's strict mode: ${error.message}`);
  process.exit(2);
}
if (warnings.length > 0) {
  for (const warning of warnings) console.log(`${schemaPath}: ajv warns: ${warning}`);
  process.exit(2);
}

function* documents(file) {
  const text = fs.readFileSync(file, "utf8");
  if (!file.endsWith(".jsonl")) {
    yield [file, JSON.parse(text)];
    return;
  }
  const lines = text.split("\n");
  if (lines[lines.length - 1] === "") lines.pop();
  for (let i = 0; i < lines.length; ++i) yield [`${file}:${i + 1}`, JSON.parse(lines[i])];
}

let invalid = 0;
for (const file of files) {
  try {
    for (const [name, document] of documents(file)) {
      if (validate(document)) {
        console.log(`${name}: ok`);
        continue;
      }
      invalid += 1;
      for (const error of validate.errors) {
        console.log(`${name}: invalid at ${error.instancePath || "/"}: ${error.message} (${error.schemaPath})`);
      }
    }
  } catch (error) {
    console.log(`${file}: not JSON: ${error.message}`);
    process.exit(2);
  }
}
process.exit(invalid > 0 ? 1 : 0);
