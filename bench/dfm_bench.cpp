// Throughput of the form reader, the TabOrder check and every form check together on about 10 MB of
// generated forms that look like what the IDE writes: nested panels and group boxes full of
// labelled edits, check boxes, combo boxes with item lists, buttons with glyph data, and grids with
// column collections. The main figures use forms of realistic size (20 to 300 KB each); the
// "OneHuge" figure puts the whole 10 MB into a single form, whose tree no longer fits in the
// caches.

#include "checks/AccessKeys.h"
#include "checks/TabOrder.h"
#include "core/TextUtil.h"
#include "dfm/DfmParser.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

class TFormWriter {
public:
    std::string Text;

    void Line(int indent, const std::string& text) {
        Text.append(static_cast<size_t>(indent) * 2, ' ');
        Text += text;
        Text += "\r\n";
    }

    void Begin(int indent, const std::string& name, const char* className, int left, int top,
               int width, int height) {
        Line(indent, Format("object %s: %s", name.c_str(), className));
        Line(indent + 1, Format("Left = %d", left));
        Line(indent + 1, Format("Top = %d", top));
        Line(indent + 1, Format("Width = %d", width));
        Line(indent + 1, Format("Height = %d", height));
    }

    void End(int indent) { Line(indent, "end"); }
};

class TFormGenerator {
public:
    std::string Generate(size_t targetSize) {
        FWriter.Line(0, "object frmMain: TfrmMain");
        FWriter.Line(1, "Left = 192");
        FWriter.Line(1, "Top = 107");
        FWriter.Line(1, "BorderIcons = [biSystemMenu, biMinimize, biMaximize]");
        FWriter.Line(1, "Caption = 'Customer records '#8211' main window'");
        FWriter.Line(1, "Font.Charset = DEFAULT_CHARSET");
        FWriter.Line(1, "Font.Height = -11");
        FWriter.Line(1, "Font.Name = 'MS Sans Serif'");
        FWriter.Line(1, "Font.Style = []");
        FWriter.Line(1, "PixelsPerInch = 96");
        for (int page = 0; FWriter.Text.size() < targetSize; ++page)
            WriteContainer(1, "grpSection" + std::to_string(page), 0, page);
        FWriter.End(0);
        return FWriter.Text;
    }

private:
    TFormWriter FWriter;
    std::mt19937 FRandom{7};
    int FCounter = 0;

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRandom); }
    std::string NextName(const char* prefix) { return prefix + std::to_string(++FCounter); }

    void WriteContainer(int indent, const std::string& name, int depth, int tabOrder) {
        FWriter.Begin(indent, name, depth % 2 ? "TPanel" : "TGroupBox", 8, 8 + tabOrder * 130, 600,
                      120);
        FWriter.Line(indent + 1, "Caption = ' " + name + " '");
        FWriter.Line(indent + 1, Format("TabOrder = %d", tabOrder));
        const int controls = Pick(6, 14);
        for (int i = 0; i < controls; ++i)
            WriteControl(indent + 1, i, Pick(0, 9) == 0 ? i + 1 : i);
        if (depth < 3)
            for (int i = 0; i < Pick(0, 2); ++i)
                WriteContainer(indent + 1, NextName("pnlDetail"), depth + 1, controls + i);
        FWriter.End(indent);
    }

    void WriteControl(int indent, int row, int tabOrder) {
        const int top = 16 + row * 26 + Pick(0, 3);
        FWriter.Begin(indent, NextName("lblField"), "TLabel", 12, top + 4, 80, 13);
        FWriter.Line(indent + 1, "Caption = '&Field " + std::to_string(row) + ":'");
        FWriter.End(indent);
        switch (Pick(0, 4)) {
        case 0:
            WriteEdit(indent, top, tabOrder);
            break;
        case 1:
            WriteCombo(indent, top, tabOrder);
            break;
        case 2:
            WriteCheckBox(indent, top, tabOrder);
            break;
        case 3:
            WriteButton(indent, top, tabOrder);
            break;
        default:
            WriteGrid(indent, top, tabOrder);
            break;
        }
    }

    void WriteEdit(int indent, int top, int tabOrder) {
        FWriter.Begin(indent, NextName("edValue"), "TEdit", 100, top, 200, 21);
        FWriter.Line(indent + 1, Format("TabOrder = %d", tabOrder));
        FWriter.Line(indent + 1, "Text = 'Default text for the field'");
        FWriter.Line(indent + 1, "OnChange = edValueChange");
        FWriter.End(indent);
    }

    void WriteCombo(int indent, int top, int tabOrder) {
        FWriter.Begin(indent, NextName("cbChoice"), "TComboBox", 100, top, 160, 21);
        FWriter.Line(indent + 1, "Style = csDropDownList");
        FWriter.Line(indent + 1, "ItemHeight = 13");
        FWriter.Line(indent + 1, "Items.Strings = (");
        FWriter.Line(indent + 2, "'First choice'");
        FWriter.Line(indent + 2, "'Second choice, which is ' +");
        FWriter.Line(indent + 3, "'longer'");
        FWriter.Line(indent + 2, "'Third'#9'choice')");
        FWriter.Line(indent + 1, Format("TabOrder = %d", tabOrder));
        FWriter.End(indent);
    }

    void WriteCheckBox(int indent, int top, int tabOrder) {
        FWriter.Begin(indent, NextName("chkOption"), "TCheckBox", 320, top, 180, 17);
        FWriter.Line(indent + 1, "Hint = 'Switches the option on'#13#10'for every record'");
        FWriter.Line(indent + 1, "Caption = 'Enable this option'");
        FWriter.Line(indent + 1, "ParentShowHint = False");
        FWriter.Line(indent + 1, "ShowHint = True");
        FWriter.Line(indent + 1, Format("TabOrder = %d", tabOrder));
        FWriter.End(indent);
    }

    void WriteButton(int indent, int top, int tabOrder) {
        FWriter.Begin(indent, NextName("btnAction"), "TBitBtn", 500, top, 75, 25);
        FWriter.Line(indent + 1, "Anchors = [akTop, akRight]");
        FWriter.Line(indent + 1, "Caption = '&Apply'");
        FWriter.Line(indent + 1, Format("TabOrder = %d", tabOrder));
        FWriter.Line(indent + 1, "Glyph.Data = {");
        for (int i = 0; i < 8; ++i)
            FWriter.Line(indent + 2,
                         "76010000424D7601000000000000760000002800000020000000100000000100");
        FWriter.Line(indent + 2, "0400000000000001000012}");
        FWriter.Line(indent + 1, "NumGlyphs = 2");
        FWriter.End(indent);
    }

    void WriteGrid(int indent, int top, int tabOrder) {
        FWriter.Begin(indent, NextName("grdRecords"), "TDBGrid", 100, top, 400, 120);
        FWriter.Line(indent + 1, "Options = [dgTitles, dgIndicator, dgColumnResize, dgTabs]");
        FWriter.Line(indent + 1, Format("TabOrder = %d", tabOrder));
        FWriter.Line(indent + 1, "Columns = <");
        for (const char* field : {"NAME", "CITY", "PHONE"}) {
            FWriter.Line(indent + 2, "item");
            FWriter.Line(indent + 3, "Expanded = False");
            FWriter.Line(indent + 3, std::string("FieldName = '") + field + "'");
            FWriter.Line(indent + 3, "Width = 120");
            FWriter.Line(indent + 3, "Visible = True");
            FWriter.Line(indent + 2, "end");
        }
        FWriter.Text.insert(FWriter.Text.size() - 2, ">");
        FWriter.End(indent);
    }
};

constexpr size_t BenchSize = 10u << 20;

const std::vector<std::string>& BenchForms() {
    static const std::vector<std::string> forms = [] {
        std::vector<std::string> result;
        std::mt19937 random(11);
        size_t total = 0;
        while (total < BenchSize) {
            const size_t size = std::uniform_int_distribution<size_t>(20 << 10, 300 << 10)(random);
            result.push_back(TFormGenerator().Generate(size));
            total += result.back().size();
        }
        return result;
    }();
    return forms;
}

const std::string& HugeForm() {
    static const std::string text = TFormGenerator().Generate(BenchSize);
    return text;
}

int64_t TotalSize(const std::vector<std::string>& forms) {
    int64_t total = 0;
    for (const std::string& form : forms)
        total += static_cast<int64_t>(form.size());
    return total;
}

size_t LexAll(const std::string& text) {
    TLexer lexer(text);
    size_t tokens = 0;
    while (lexer.TokenKind != dtkEof) {
        lexer.Next();
        ++tokens;
    }
    return tokens;
}

int ParseAndCheck(const std::string& text) {
    const auto root = ParseDfm(text);
    TFindingList findings;
    CheckTabOrder(*root, "bench.dfm", TTabOrderOptions{}, findings);
    return findings.Count();
}

// What a run of every form check does with one form: parse it, then the TabOrder and the
// keyboard check. Its labels and buttons give the keyboard check clashes of hundreds of controls.
int ParseAndCheckAll(const std::string& text) {
    const auto root = ParseDfm(text);
    TFindingList findings;
    CheckTabOrder(*root, "bench.dfm", TTabOrderOptions{}, findings);
    CheckAccessKeys(*root, "bench.dfm", findings);
    return findings.Count();
}

void BM_Lex(benchmark::State& state) {
    const auto& forms = BenchForms();
    for (auto _ : state)
        for (const std::string& form : forms)
            benchmark::DoNotOptimize(LexAll(form));
    state.SetBytesProcessed(state.iterations() * TotalSize(forms));
}

void BM_Parse(benchmark::State& state) {
    const auto& forms = BenchForms();
    for (auto _ : state)
        for (const std::string& form : forms)
            benchmark::DoNotOptimize(ParseDfm(form));
    state.SetBytesProcessed(state.iterations() * TotalSize(forms));
}

void BM_ParseAndTabOrder(benchmark::State& state) {
    const auto& forms = BenchForms();
    int findings = 0;
    for (auto _ : state) {
        findings = 0;
        for (const std::string& form : forms)
            findings += ParseAndCheck(form);
    }
    state.SetBytesProcessed(state.iterations() * TotalSize(forms));
    state.counters["forms"] = static_cast<double>(forms.size());
    state.counters["findings"] = findings;
}

void BM_ParseAndAllFormChecks(benchmark::State& state) {
    const auto& forms = BenchForms();
    int findings = 0;
    for (auto _ : state) {
        findings = 0;
        for (const std::string& form : forms)
            findings += ParseAndCheckAll(form);
    }
    state.SetBytesProcessed(state.iterations() * TotalSize(forms));
    state.counters["forms"] = static_cast<double>(forms.size());
    state.counters["findings"] = findings;
}

// The keyboard check alone on forms parsed beforehand: its share of BM_ParseAndAllFormChecks.
void BM_AccessKeysOfParsedForms(benchmark::State& state) {
    std::vector<TDfmTree> trees;
    for (const std::string& form : BenchForms())
        trees.push_back(ParseDfm(form));
    int findings = 0;
    for (auto _ : state) {
        findings = 0;
        for (const TDfmTree& tree : trees) {
            TFindingList list;
            CheckAccessKeys(*tree, "bench.dfm", list);
            findings += list.Count();
        }
    }
    state.counters["findings"] = findings;
}

void BM_ParseAndTabOrder_OneHugeForm(benchmark::State& state) {
    const std::string& text = HugeForm();
    int findings = 0;
    for (auto _ : state)
        findings = ParseAndCheck(text);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["findings"] = findings;
}

BENCHMARK(BM_Lex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndTabOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndAllFormChecks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccessKeysOfParsedForms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndTabOrder_OneHugeForm)->Unit(benchmark::kMillisecond);

} // namespace
