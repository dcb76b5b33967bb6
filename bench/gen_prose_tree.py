#!/usr/bin/env python3
"""Writes a tree of C++ sources whose comments and string literals hold English prose, as a
maintained code base has it: header notes, a comment above each function, messages shown to the
user and written to the log. About one word in fifty is misspelt, some with the slips people
make often, most with a letter dropped, doubled or swapped, so that the spelling check meets many
different unknown words and has suggestions to look for. The output depends only on the
arguments (fixed seed).

Usage: gen_prose_tree.py FOLDER [--sources N] [--per-folder N] [--seed N]
  --sources N      sources to write (default 2000), Unit0000.cpp, Unit0001.cpp, ...
  --per-folder N   sources per folder module00, module01, ... (default 100)
  --seed N         seed of the generator (default 11)
"""
import argparse, os, random, re

PROSE = """
The customer record is read from the database when the form opens, and every field is checked
against its limits before the record is saved. If the connection to the server is lost while an
invoice is being posted, the transaction is rolled back and the user is asked to try again later.
Each page of the report starts with the company name, the date of printing and the number of the
page. The total of an order is the sum of its lines, less the discount, plus the tax of the
country the goods are delivered to. A line whose quantity is zero is removed from the order when
the order is saved. This routine is called from the timer every second, so it must return quickly
and never wait for the network. The settings are kept in the registry under the current user;
older versions kept them in a file beside the program, which is still read once and then removed.
When the user closes the window with unsaved changes, we ask whether they should be written first.
The list is sorted by name unless the user has chosen another column, and the choice is remembered
between sessions. Dates are stored as the number of days since the first of January, nineteen
hundred, and shown in the format of the user's locale. Do not call this function while a
transaction is open: it commits whatever is pending and starts a new one. The printer may refuse
the job when the paper size of the report differs from the size set in the driver; the message
then tells the user which size to choose. Addresses are checked against the postal code table,
which is loaded on demand and kept in memory until the program ends. A supplier may deliver part
of an order; the remaining quantity stays open until it arrives or the order is cancelled.
Imported files may hold the same article twice, in which case the later line replaces the earlier
one and a warning is written to the log. The password must be at least eight characters long and
may not be the same as the previous three passwords. This class wraps the serial port so that the
rest of the program never has to deal with the handles and the timeouts of the operating system.
Amounts are rounded to the nearest cent only when they are shown or printed, never while they are
computed. Please enter a valid quantity between one and nine hundred ninety nine. The file could
not be opened because another program is using it; close that program and try again. The
connection settings are wrong or the server does not answer; ask your administrator to check the
name of the server and the port. Changes made by another user since the record was loaded would
be overwritten, so the record is reloaded and the user's changes are shown beside the new values.
Backups are written to the folder chosen in the options, one file for each day of the week, and the
oldest is overwritten first. The search looks at the beginning of every word in the name, the
street and the city, and ignores the letter case and accents. Nothing is deleted from the history
tables: a removed entry is marked as hidden, so that old reports can still be printed as they were.
The import stops at the first line that cannot be read and reports its number, so the user can
correct the file and start again from the beginning. Because the grid can hold many thousands of
rows, only the visible part is drawn, and the rest is fetched when the user scrolls. The label
shows the balance of the account at the end of the previous month, which may differ from the
current balance shown in the status bar. Temporary files are created in the user's own folder and
removed when the program closes, even after an error. The warehouse code is optional for services,
which are never stored, but required for every article that is kept in stock. Every message shown
to the user is also written to the log with the time and the name of the form that showed it.
The exchange rate of the day is fetched once in the morning; if that fails, the rate of the previous
day is used and the user is told so. Keep this list in the same order as the columns of the table,
since the export writes them by position and not by name. The calculation of the delivery date
skips weekends and the public holidays of the country of the warehouse. An empty description is
allowed, but the article cannot be sold until one is entered in at least one language.
"""

COMMON_SLIPS = {
    "receive": "recieve", "address": "adress", "separate": "seperate", "occurred": "occured",
    "length": "lenght", "parameter": "paramter", "necessary": "neccessary", "until": "untill",
    "whether": "wether", "beginning": "begining", "successful": "succesful", "which": "wich",
    "because": "becuase", "different": "diffrent", "previous": "previuos", "transaction":
    "transacton", "quantity": "quantitiy", "delivered": "delivred", "remembered": "rememberd",
}


def sentences():
    text = " ".join(PROSE.split())
    return [s.strip() for s in re.split(r"(?<=\.)\s+", text) if s.strip()]


class Writer:
    def __init__(self, seed):
        self.rnd = random.Random(seed)
        self.sentences = sentences()
        # Clauses for string literals: short pieces of the same prose.
        self.clauses = [c.strip(" .") for s in self.sentences for c in re.split(r"[,;:]", s)
                        if len(c.split()) >= 3]

    def slip(self, word):
        rnd = self.rnd
        if word.lower() in COMMON_SLIPS and rnd.random() < 0.5:
            return COMMON_SLIPS[word.lower()]
        i = rnd.randrange(1, len(word) - 1)
        kind = rnd.randrange(3)
        if kind == 0:
            return word[:i] + word[i + 1:]
        if kind == 1:
            return word[:i] + word[i] + word[i:]
        return word[:i - 1] + word[i] + word[i - 1] + word[i + 1:]

    def misspell(self, text):
        words = text.split(" ")
        for i, w in enumerate(words):
            if len(w) >= 5 and w.isalpha() and self.rnd.random() < 0.02:
                words[i] = self.slip(w)
        return " ".join(words)

    def wrapped(self, text, prefix, width=96):
        lines, line = [], prefix
        for word in text.split():
            if len(line) + len(word) + 1 > width and line != prefix:
                lines.append(line)
                line = prefix
            line += ("" if line == prefix else " ") + word
        lines.append(line)
        return lines

    def comment(self, count, indent=""):
        text = self.misspell(" ".join(self.rnd.choice(self.sentences) for _ in range(count)))
        if self.rnd.random() < 0.2:
            return [indent + "/*"] + self.wrapped(text, indent + "   ") + [indent + "*/"]
        return self.wrapped(text, indent + "// ")

    def literal(self):
        text = self.misspell(self.rnd.choice(self.clauses)).replace("\\", "").replace('"', "'")
        return text[0].upper() + text[1:]

    def source(self, index):
        rnd = self.rnd
        out = ['#include <vcl.h>', '#pragma hdrstop', '#include "Unit%04d.h"' % index, ""]
        out += self.comment(rnd.randint(2, 4)) + [""]
        for f in range(rnd.randint(8, 16)):
            name = "TForm%04d::Handle%s%d" % (index, rnd.choice(["Save", "Load", "Check", "Print",
                                                                  "Import", "Post"]), f)
            out += self.comment(rnd.randint(1, 2))
            out += ["void __fastcall %s(TObject *Sender)" % name, "{"]
            kind = rnd.randrange(4)
            if kind == 0:
                out += ['    if (Quantity->Value <= 0) {',
                        '        ShowMessage("%s.");' % self.literal(), '        return;', '    }']
            elif kind == 1:
                out += ['    try {', '        Table->Post();', '    } catch (const Exception &e) {',
                        '        Log->Add(String("%s: ") + e.Message);' % self.literal(),
                        '        throw;', '    }']
            elif kind == 2:
                out += self.comment(1, "    ")
                out += ['    Total += Line[%d]->Amount * Rate;' % f,
                        '    StatusBar->SimpleText = "%s";' % self.literal()]
            else:
                out += ['    static const char *const Messages[] = {']
                out += ['        "%s.",' % self.literal() for _ in range(rnd.randint(2, 4))]
                out += ['    };', '    Log->Add(Messages[Sender ? 1 : 0]);']
            out += ["}", ""]
        return "\r\n".join(out) + "\r\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--sources", type=int, default=2000)
    parser.add_argument("--per-folder", type=int, default=100)
    parser.add_argument("--seed", type=int, default=11)
    args = parser.parse_args()
    writer = Writer(args.seed)
    for i in range(args.sources):
        folder = os.path.join(args.folder, "module%02d" % (i // args.per_folder))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Unit%04d.cpp" % i), "w", newline="") as out:
            out.write(writer.source(i))


if __name__ == "__main__":
    main()
