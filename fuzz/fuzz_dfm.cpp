// Form text through the reader, the TabOrder check and the keyboard check, with and without
// ancestors.
#include "checks/AccessKeys.h"
#include "checks/TabOrder.h"
#include "dfm/DfmInherit.h"
#include "dfm/DfmParser.h"

namespace {

// Every inherited form and frame inherits from the first top-level object of the input itself,
// so that merging meets whatever shapes the fuzzer makes.
class TSelfAncestor : public TAncestorSource {
public:
    explicit TSelfAncestor(const TDfmObject& root) : FRoot(root) {}
    const TDfmObject* AncestorOf(const TDfmObject&) override {
        return FRoot.Children.empty() ? nullptr : FRoot.Children.front().get();
    }

private:
    const TDfmObject& FRoot;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)IsBinaryDfm(text);
    try {
        const auto root = ParseDfm(text);
        TTabOrderOptions options;
        options.Mode = static_cast<TTabOrderMode>(size % 3);
        options.Tolerance = static_cast<int>(size % 17) - 2;
        TFindingList findings;
        CheckTabOrder(*root, "f.dfm", options, findings);
        TSelfAncestor ancestors(*root);
        CheckTabOrder(*root, "f.dfm", options, findings, &ancestors);
        CheckAccessKeys(*root, "f.dfm", findings);
        CheckAccessKeys(*root, "f.dfm", findings, &ancestors);
    } catch (const EDfmParseError& e) {
        if (e.Line < 1)
            __builtin_trap();
    }
    return 0;
}
