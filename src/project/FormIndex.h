#pragma once

#include "dfm/DfmInherit.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Finding the form file that an inherited form or a frame comes from, among the forms of a run:
// the ancestor is the form whose top-level object has the ancestor's class.

// What the first object of a form file says.
struct TFormHeader {
    bool Found = false; // false: unreadable, empty or not a form
    bool Binary = false;
    TDfmObjectKind Kind = dokObject;
    std::string Name;
    std::string ClassName;
};

// Reads only the first kilobytes of the file: the first line of a text form, or the signature
// and the class and object names of a binary one. Never raises.
TFormHeader ReadFormHeader(const std::string& file, const std::string& fallbackCodepage);

class TFormIndex {
public:
    // Reads the header of each form.
    static TFormIndex Build(const std::vector<std::string>& forms,
                            const std::string& fallbackCodepage);

    void Add(const std::string& file, const TFormHeader& header);
    // The form file whose top-level class is className (ASCII case ignored), other than from.
    // Of several, the one whose folder shares the most leading folders with that of from; ""
    // when there is none, or when the nearest are equally near (a guess would be no better).
    // The forms of one folder share the answer's work: many frames of one class cost the
    // class's forms once per folder, not once per frame. Safe to call from several threads.
    std::string FormOfClass(std::string_view className, const std::string& from) const;
    size_t Count() const { return FCount; }

private:
    struct TIndexedForm {
        std::string File;
        std::vector<std::string> Folders;
    };
    // The forms of a class nearest to one folder: the two nearest levels, each with up to three
    // files, which answers for any form of the folder, since it leaves out only itself.
    struct TNearest {
        std::vector<std::string> Levels[2];
    };
    struct TNearestCache {
        std::mutex Mutex;
        std::unordered_map<std::string, TNearest> ByClassAndFolder;
    };

    TNearest NearestTo(const std::vector<TIndexedForm>& forms, const std::string& folder) const;

    std::unordered_map<std::string, std::vector<TIndexedForm>> FFormsByClass; // lower-case class
    size_t FCount = 0;
    std::shared_ptr<TNearestCache> FNearest = std::make_shared<TNearestCache>();
};

// The units (.h, .hpp, .pas) of the forms' folders, each folder listed once, by whichever
// thread asks first: a folder of many inherited forms is not listed again for each.
class TUnitFolders {
public:
    // The units beside formFile with its name (letter case ignored), sorted.
    std::vector<std::string> UnitsOf(const std::string& formFile);

private:
    using TUnitsByStem = std::unordered_map<std::string, std::vector<std::string>>;

    std::mutex FMutex;
    std::unordered_map<std::string, std::shared_ptr<const TUnitsByStem>> FFolders;
};

// An index built when it is first needed, once, by whichever thread asks first.
class TLazyFormIndex {
public:
    explicit TLazyFormIndex(std::function<TFormIndex()> build) : FBuild(std::move(build)) {}
    const TFormIndex& Get();
    // The units of the forms' folders, for the ancestors' classes.
    TUnitFolders& Units() { return FUnits; }

private:
    std::once_flag FOnce;
    std::function<TFormIndex()> FBuild;
    TFormIndex FIndex;
    TUnitFolders FUnits;
};

// The class that className derives from, as declared in the form's unit beside it (same name,
// extension .h, .hpp or .pas, letter case ignored): "class TForm2 : public TForm1" or
// "TForm2 = class(TForm1)". "" when there is no such unit or declaration. Without units, the
// folder is listed anew.
std::string DeclaredAncestorClass(const std::string& formFile, std::string_view className,
                                  TUnitFolders& units);
std::string DeclaredAncestorClass(const std::string& formFile, std::string_view className);

// Gives MergeAncestors the ancestors of one form file: frames by the class of the inline object,
// the ancestor of an inherited form by the class its unit declares. Each ancestor file is read
// and merged once; binary, unreadable and broken ones, and cycles, give no ancestor. For one
// check on one thread.
class TAncestorLoader : public TAncestorSource {
public:
    TAncestorLoader(TLazyFormIndex& forms, const std::string& formFile,
                    std::string fallbackCodepage);
    const TDfmObject* AncestorOf(const TDfmObject& node) override;

private:
    const TDfmObject* Load(const std::string& file, std::string_view className);

    TLazyFormIndex& FForms;
    std::string FCodepage;
    // The file whose objects are being merged, the checked one at the bottom.
    std::vector<std::string> FFiles;
    std::map<std::string, TDfmTree> FLoaded; // nullptr: gives no ancestor
    std::set<std::string> FLoading;
};
