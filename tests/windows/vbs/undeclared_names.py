#!/usr/bin/env python3
"""Names used but never declared in VBScript files with Option Explicit.

Such a name stops the script at run time, and many paths of the Windows scripts
(a real change, a list that Wine cannot read) never run under Wine: this finds
them without running. Prints one line per name; exits 1 when it found any.
"""
import re
import sys

KEYWORDS = set("""and or not is nothing true false null empty if then else elseif end for
each in to next do while loop until exit function sub dim set call select case const on
error resume goto new mod xor eqv imp byval byref option explicit step wend with private
public redim preserve""".split())
BUILTINS = set(name.lower() for name in """WScript Err CreateObject GetObject Array Split
Replace Trim Left Right Mid Len InStr InStrRev LCase UCase CStr CInt CLng Hex Chr Asc
IsNull IsEmpty IsArray UBound Int Rnd Randomize Timer vbCrLf vbCr vbLf vbTab""".split())


def code_of(line):
    line = re.sub(r'"[^"]*"', '""', line)  # strings
    return line.split("'")[0]  # comments


def undeclared(path):
    lines = open(path, encoding="cp1252").read().replace("\r", "").split("\n")
    global_names, procedures, current = set(), {}, "<global>"
    procedures[current] = (set(), [])
    for line in lines:
        code = code_of(line)
        start = re.match(r"\s*(?:Function|Sub)\s+(\w+)\s*(?:\(([^)]*)\))?", code)
        if start:
            current = start.group(1)
            parameters = [p.strip().lower() for p in (start.group(2) or "").split(",") if p.strip()]
            procedures[current] = (set(parameters) | {current.lower()}, [])
            global_names.add(current.lower())
            continue
        if re.match(r"\s*End\s+(Function|Sub)", code):
            current = "<global>"
            continue
        declaration = re.match(r"\s*(?:Dim|Const)\s+(.*)", code)
        if declaration:
            names = {n.lower() for n in re.findall(r"(\w+)\s*(?:\(\d*\))?\s*(?:=[^,]*)?(?:,|$)", declaration.group(1))}
            (global_names if current == "<global>" else procedures[current][0]).update(names)
            continue
        procedures[current][1].append(code)
    for name, (declared, body) in procedures.items():
        for code in body:
            for word in re.findall(r"\b([A-Za-z_]\w*)\b", re.sub(r"\.\w+", "", code)):
                if word.lower() not in KEYWORDS | BUILTINS | global_names | declared:
                    yield f"{path}: {name}: {word} is not declared: {code.strip()}"


found = sorted({line for path in sys.argv[1:] for line in undeclared(path)})
for line in found:
    print(line)
sys.exit(1 if found else 0)
