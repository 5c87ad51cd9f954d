// The module manager: which modules load and in what order, a new return, a return
// saved and opened again with the same data in every module, files of another year or
// product, and the data of modules that are missing or cannot load it, which must
// survive a save unchanged.

#include "core/ChildForms.h"
#include "core/HostServices.h"
#include "core/SettingsStore.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"
#include "tests/core/ModuleHostTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ModuleFolder.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

class ModuleManagerTest : public ModuleHostTest
{
protected:
    // Writes the program folder's module INI listing these states.
    static void WriteModuleIni(const std::string& folder, const std::vector<std::string>& states)
    {
        const std::string path = PathJoin(folder, "1040ModuleInfo07.ini");
        std::filesystem::remove(path);
        std::ofstream ini(path);
        ini << "[Modules]\r\n";
        for (const std::string& state : states)
            ini << state << "=1\r\n";
        ini << "[VersionInfo]\r\n1040_VERSION=7.0.1\r\nCA1040_VERSION=7.0.1\r\n";
    }

    // A state played by a copy of the fault module of its own (so that each keeps its
    // own name), with California's archive as its archive.
    static std::unique_ptr<CFaultModule> InstallFakeState(const std::string& folder, const std::string& code,
                                                          const char* failAt = "")
    {
        const char* modules = std::getenv("TAX_TEST_MODULE_DIR");
        const std::string library = PathJoin(folder, code + "CALC.so");
        std::filesystem::copy_file(PathJoin(modules ? modules : "", "FAULTMOD.so"), library);
        std::filesystem::create_symlink(PathJoin(folder, "CA.DAT"), PathJoin(folder, code + ".DAT"));
        auto fault = std::make_unique<CFaultModule>(library);
        fault->Configure(code, code + " state", failAt);
        return fault;
    }

    // Writes a copy of a return file with one entry replaced in its place, as the
    // return-file writer would; returns its path.
    static std::string WithEntry(const std::string& from, const std::string& name, const std::string& entry,
                                 const std::string& bytes)
    {
        CReturnDataFile source;
        EXPECT_EQ(source.Open(from), 1);
        CReturnDataFile file;
        file.SetHeaderText(source.GetHeaderText());
        std::string entryName;
        std::string entryBytes;
        for (int i = 0; source.GetEntryName(entryName, i); ++i) {
            source.ReadEntry(entryName, entryBytes);
            EXPECT_TRUE(file.AddEntry(entryName, entryName == entry ? bytes : entryBytes));
        }
        source.Close();
        std::string encoded;
        EXPECT_TRUE(CReturnDataFile::EncodeImage(file.BuildImage(), encoded));
        const std::string path = TestPath(name);
        EXPECT_TRUE(WriteFileAtomically(path, encoded));
        return path;
    }

    static std::string EntryOf(const std::string& path, const std::string& name)
    {
        const auto entries = EntriesOf(path, name);
        const auto it = entries.find(name);
        return it == entries.end() ? std::string() : it->second;
    }

    // Opens a saved return with no state module installed (California's entries are
    // kept, after the warning); returns the program folder, for installing it later.
    std::string OpenWithoutStates(const std::string& path)
    {
        theModuleManager.UnloadAll();
        theReturnFile.Close();
        const std::string folder = MakeProgramFolder();
        WriteModuleIni(folder, {});
        EXPECT_TRUE(theModuleManager.LoadModules());
        ModalScript script;
        script.Answer(IDOK);
        EXPECT_TRUE(OpenReturn(path));
        EXPECT_EQ(script.Count(), 1u);
        EXPECT_TRUE(theModuleManager.IsModuleDataKept("CA"));
        return folder;
    }

    // The entries of a return file whose names begin with prefix, with their bytes.
    static std::map<std::string, std::string> EntriesOf(const std::string& path, const std::string& prefix)
    {
        CReturnDataFile file;
        EXPECT_EQ(file.Open(path), 1);
        std::map<std::string, std::string> entries;
        std::string name;
        for (int i = 0; file.GetEntryName(name, i); ++i)
            if (name.rfind(prefix, 0) == 0)
                file.ReadEntry(name, entries[name]);
        file.Close();
        return entries;
    }
};

TEST_F(ModuleManagerTest, StateModulesLoadInCodeOrderWhateverTheIniSays)
{
    const std::string folder = MakeProgramFolder();
    WriteModuleIni(folder, {"MN", "CA", "AR"});
    auto mn = InstallFakeState(folder, "MN");
    auto ar = InstallFakeState(folder, "AR");
    ASSERT_TRUE(theModuleManager.LoadModules());
    ASSERT_EQ(theModuleManager.GetModuleCount(), 4);
    EXPECT_EQ(theModuleManager.GetModule(1)->GetName(), "FEDERAL");
    EXPECT_EQ(theModuleManager.GetModule(2)->GetName(), "AR");
    EXPECT_EQ(theModuleManager.GetModule(3)->GetName(), "CA");
    EXPECT_EQ(theModuleManager.GetModule(4)->GetName(), "MN");
    EXPECT_EQ(theModuleManager.GetModule(0), nullptr);
    EXPECT_EQ(theModuleManager.GetModule(5), nullptr);
    EXPECT_EQ(theModuleManager.GetModuleIndex("ca"), 3);
    EXPECT_EQ(theModuleManager.GetModuleIndex("NY"), 0);
    EXPECT_EQ(theModuleManager.FindModule("mn"), theModuleManager.GetModule(4));
    EXPECT_EQ(theModuleManager.FindModuleByFormManager(CaliforniaForms()), California());
    EXPECT_EQ(theModuleManager.FindModuleByFormManager(nullptr), nullptr);

    // Nothing new the second time.
    BOOL added = TRUE;
    EXPECT_TRUE(theModuleManager.LoadStateModules(added));
    EXPECT_FALSE(added);
    // A state installed since that does not load is left out without a word (the
    // fixture's modal handler fails the test on any box); one that loads joins the end.
    auto ny = InstallFakeState(folder, "NY", "Initialize");
    auto az = InstallFakeState(folder, "AZ");
    WriteModuleIni(folder, {"MN", "CA", "AR", "NY", "AZ"});
    EXPECT_TRUE(theModuleManager.LoadStateModules(added));
    EXPECT_TRUE(added);
    ASSERT_EQ(theModuleManager.GetModuleCount(), 5);
    EXPECT_EQ(theModuleManager.GetModule(5)->GetName(), "AZ");
    EXPECT_EQ(theModuleManager.FindModule("NY"), nullptr);
    EXPECT_EQ(ny->Calls(), "CreateFormManager,Initialize,Release");
}

// The libraries opened ahead while the toolkit starts are the ones the load takes, and
// the load lets them go: unloading the modules unloads them, whether the load went
// through or the federal module was missing.
TEST_F(ModuleManagerTest, LibrariesOpenedAheadAreLetGoByTheLoad)
{
    struct Case
    {
        std::vector<std::string> leftOut;
        bool loads;
    };
    for (const Case& c : {Case{{}, true}, Case{{"FEDCALC.so"}, false}}) {
        SCOPED_TRACE(c.loads ? "a whole program folder" : "no federal module");
        const std::string folder = MakeProgramFolder(c.leftOut);
        WriteModuleIni(folder, {"CA"});
        std::vector<std::string> libraries;
        for (const char* name : {"FEDCALC.so", "FEDPRINT.so", "CACALC.so"})
            if (FileExists(PathJoin(folder, name)))
                libraries.push_back(PathJoin(folder, name));
        for (const std::string& library : libraries)
            ASSERT_FALSE(IsLibraryLoaded(library)) << library;

        theModuleManager.PreloadLibraries();
        for (const std::string& library : libraries)
            EXPECT_TRUE(IsLibraryLoaded(library)) << library;
        EXPECT_EQ(theModuleManager.LoadModules(), c.loads ? TRUE : FALSE);
        if (c.loads) {
            ASSERT_EQ(theModuleManager.GetModuleCount(), 2);
            EXPECT_EQ(theModuleManager.GetModule(2)->GetName(), "CA");
        }
        theModuleManager.UnloadAll();
        for (const std::string& library : libraries)
            EXPECT_FALSE(IsLibraryLoaded(library)) << library;
        std::filesystem::remove_all(folder);
    }
}

TEST_F(ModuleManagerTest, ANewReturnEmptiesEveryModuleAndDetachesTheStates)
{
    LoadModules();
    EnterSampleReturn(true);
    ASSERT_EQ(theModuleManager.GetAttachedCount(), 2);
    EXPECT_EQ(theModuleManager.GetAttachedModule(2), California());
    const int rebuilds = shell.rebuilds;
    ASSERT_TRUE(theModuleManager.NewReturn());
    EXPECT_GT(shell.rebuilds, rebuilds);
    EXPECT_TRUE(Federal()->IsAttached());
    EXPECT_FALSE(California()->IsAttached());
    EXPECT_EQ(theModuleManager.GetAttachedCount(), 1);
    EXPECT_EQ(theModuleManager.GetAttachedModule(2), nullptr);
    EXPECT_EQ(TextOf(FieldOf(FederalForms(), "USF1040", "TPFName")), "");
    EXPECT_EQ(FederalForms()->GetCopyCount(FederalForms()->FindForm("USDW2")), 0);
    EXPECT_EQ(FederalForms()->GetCopyCount(FederalForms()->FindForm("USF1040")), 1);
    EXPECT_EQ(CaliforniaForms()->GetCopyCount(CaliforniaForms()->FindForm("CA540")), 0);

    theModuleManager.ResetModules();
    EXPECT_EQ(theModuleManager.GetAttachedCount(), 0);
}

// A return saved and opened again holds the same data in every module, whether the
// state was attached or detached when it was saved.
TEST_F(ModuleManagerTest, AReturnSavedAndOpenedAgainHasTheSameData)
{
    for (const bool attached : {true, false}) {
        SCOPED_TRACE(attached ? "California attached" : "California detached");
        LoadModules();
        ASSERT_TRUE(theModuleManager.NewReturn());
        EnterSampleReturn(true);
        if (!attached)
            California()->SetAttached(FALSE);
        const std::string saved = DumpModules();
        const std::string path = SaveReturn(attached ? "attached.bx7" : "detached.bx7");

        ASSERT_TRUE(theModuleManager.NewReturn());
        ASSERT_NE(DumpModules(), saved);
        ASSERT_TRUE(OpenReturn(path));
        EXPECT_EQ(DumpModules(), saved);
        // The modules hold the tax data now; the container keeps the rest.
        std::string name;
        for (int i = 0; theReturnFile.GetEntryName(name, i); ++i)
            EXPECT_TRUE(name.rfind("MODVER_", 0) == 0 || name == "APPDATA") << name;
        EXPECT_TRUE(theReturnFile.HasEntry("MODVER_CA"));

        // A second save writes the same copies.
        const auto first = EntriesOf(path, "FORMDATA_");
        const std::string again = SaveReturn(attached ? "attached2.bx7" : "detached2.bx7");
        EXPECT_EQ(EntriesOf(again, "FORMDATA_"), first);
        theModuleManager.UnloadAll();
        theReturnFile.Close();
    }
}

TEST_F(ModuleManagerTest, TheProductCodeIsSavedWhenTheSettingHasOne)
{
    LoadModules();
    ASSERT_TRUE(theModuleManager.SaveToReturn());
    EXPECT_FALSE(theReturnFile.HasEntry("PRODUCTCODE"));
    ASSERT_TRUE(Settings().WriteSettingString("DATA", "SOURCE_CODE", "WEB07"));
    ASSERT_TRUE(theModuleManager.SaveToReturn());
    std::string code;
    ASSERT_TRUE(theReturnFile.ReadEntry("PRODUCTCODE", code));
    EXPECT_EQ(code, std::string("WEB07") + '\0');
}

// A file of another year or product is refused after the message: opening it as an
// empty return would let the next save overwrite it. The modules keep the return they
// had. Only the year and the product word count.
TEST_F(ModuleManagerTest, AFileOfAnotherYearOrProductIsRefused)
{
    struct Case
    {
        const char* appData; // null: no APPDATA entry
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {"2006 DELUXE FINAL 1040 ", "Unable to load return data.\n\nThe file was not created by Brelix 2007."},
        {"2007 DELUXE FINAL 1041 ",
         "Unable to load return data.\n\nThe file was not created by a Brelix Federal 1040 product."},
        {"2007 STANDARD BETA 1040 ", nullptr},
        {nullptr, nullptr},
    };
    LoadModules();
    EnterSampleReturn(false);
    ASSERT_TRUE(theModuleManager.SaveToReturn());
    const std::string container = theReturnFile.BuildImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appData ? c.appData : "no APPDATA");
        ASSERT_TRUE(theReturnFile.ParseImage(reinterpret_cast<const uint8_t*>(container.data()), container.size()));
        if (c.appData)
            ASSERT_TRUE(theReturnFile.AddEntry("APPDATA", std::string(c.appData) + '\0'));
        else
            ASSERT_TRUE(theReturnFile.DeleteEntry("APPDATA"));
        Enter(FederalForms(), "USF1040", "TPFName", "Held");
        const std::string held = DumpModules();
        ModalScript script;
        if (c.message)
            script.Answer(IDOK);
        const BOOL loaded = theModuleManager.LoadFromReturn();
        if (c.message) {
            EXPECT_FALSE(loaded);
            ASSERT_EQ(script.Count(), 1u);
            EXPECT_EQ(script.Texts()[0], c.message);
            EXPECT_EQ(script.ShownModals()[0].style & MB_ICONMASK, UINT(MB_ICONERROR));
            EXPECT_EQ(DumpModules(), held);
            EXPECT_TRUE(theReturnFile.HasEntry("FORMDATA_FEDERAL_USF1040_1"));
        } else {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(TextOf(FieldOf(FederalForms(), "USF1040", "TPFName")), "Dana");
        }
    }
}

// A state whose module is not installed keeps its data in the return, unchanged
// through any number of saves, until its module is back.
TEST_F(ModuleManagerTest, AStateThatIsNotInstalledKeepsItsDataUntilItIsBack)
{
    LoadModules();
    EnterSampleReturn(true);
    const std::string withState = DumpModules();
    const std::string path = SaveReturn("state.bx7");
    const auto stateEntries = EntriesOf(path, "FORMDATA_CA");
    ASSERT_FALSE(stateEntries.empty());
    theModuleManager.UnloadAll();
    theReturnFile.Close();

    // California is not installed now.
    const std::string folder = MakeProgramFolder();
    WriteModuleIni(folder, {});
    ASSERT_TRUE(theModuleManager.LoadModules());
    ASSERT_EQ(theModuleManager.GetModuleCount(), 1);
    {
        ModalScript script;
        script.Answer(IDOK);
        ASSERT_TRUE(OpenReturn(path));
        ASSERT_EQ(script.Count(), 1u);
        EXPECT_EQ(script.Texts()[0],
                  "The Brelix return file you are loading has California state data saved in it, but you do not "
                  "have the California state module installed on this computer.  The California state data is kept "
                  "in the return file unchanged; install the California state module to work on it.");
        EXPECT_EQ(script.ShownModals()[0].style & MB_ICONMASK, UINT(MB_ICONWARNING));
    }
    EXPECT_TRUE(theModuleManager.IsModuleDataKept("CA"));
    Enter(FederalForms(), "USF1040", "L65", "1,500.00");
    const std::string resaved = SaveReturn("resaved.bx7");
    EXPECT_EQ(EntriesOf(resaved, "FORMDATA_CA"), stateEntries);
    EXPECT_EQ(EntriesOf(resaved, "MODDATA_CA"), EntriesOf(path, "MODDATA_CA"));
    EXPECT_EQ(EntriesOf(resaved, "MODMAP_CA"), EntriesOf(path, "MODMAP_CA"));

    // During a prior-year import nothing is said.
    shell.SetImportingPriorYear(true);
    EXPECT_TRUE(OpenReturn(resaved));
    shell.SetImportingPriorYear(false);

    // California is installed again: its data is all there.
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    WriteModuleIni(folder, {"CA"});
    LoadModules();
    ASSERT_TRUE(OpenReturn(resaved));
    Enter(FederalForms(), "USF1040", "L65", "1,200.00");
    EXPECT_EQ(DumpModules(), withState);
}

// A module whose saved data does not load (a form this version does not know, or a
// copy cut short) says so, starts empty, and keeps its entries unchanged in the
// return; the other modules load and save as usual.
TEST_F(ModuleManagerTest, AModuleWhoseDataDoesNotLoadKeepsItUnchanged)
{
    struct Case
    {
        const char* name;
        bool unknownForm; // else a copy cut short
    };
    for (const Case& c : {Case{"a form the module does not know", true}, Case{"a copy cut short", false}}) {
        SCOPED_TRACE(c.name);
        LoadModules();
        EnterSampleReturn(true);
        const std::string path = SaveReturn("broken.bx7");
        ASSERT_TRUE(theModuleManager.NewReturn());
        theReturnFile.Close();
        ASSERT_EQ(theReturnFile.Open(path), 1);
        theReturnFile.Close(0);
        std::string copy;
        ASSERT_TRUE(theReturnFile.ReadEntry("FORMDATA_CA_CA540_1", copy));
        if (c.unknownForm)
            ASSERT_TRUE(theReturnFile.AddEntry("FORMDATA_CA_CA9999_1", copy));
        else
            ASSERT_TRUE(theReturnFile.AddEntry("FORMDATA_CA_CA540_1", copy.substr(0, copy.size() - 8)));
        std::map<std::string, std::string> before;
        std::string name;
        for (int i = 0; theReturnFile.GetEntryName(name, i); ++i)
            if (name.find("_CA") != std::string::npos)
                theReturnFile.ReadEntry(name, before[name]);

        ModalScript script;
        script.Answer(IDOK);
        ASSERT_TRUE(theModuleManager.LoadFromReturn());
        ASSERT_EQ(script.Count(), 1u);
        EXPECT_EQ(script.Texts()[0],
                  "Unable to load the California data of this return.\n\nThe California data is kept in the return "
                  "file unchanged, but it cannot be shown, and changes made to it now are not saved. Please install "
                  "the latest version of the program and its state modules, then open the return again.");
        EXPECT_TRUE(theModuleManager.IsModuleDataKept("CA"));
        EXPECT_FALSE(theModuleManager.IsModuleDataKept("FEDERAL"));
        EXPECT_FALSE(California()->IsAttached());
        EXPECT_EQ(CaliforniaForms()->GetCopyCount(CaliforniaForms()->FindForm("CA540")), 0);
        EXPECT_EQ(TextOf(FieldOf(FederalForms(), "USF1040", "TPFName")), "Dana");
        EXPECT_FALSE(theReturnFile.HasEntry("FORMDATA_FEDERAL_USF1040_1"));

        // Saved again: California's entries are the ones read, byte for byte.
        ASSERT_TRUE(theModuleManager.SaveToReturn());
        std::map<std::string, std::string> after;
        for (int i = 0; theReturnFile.GetEntryName(name, i); ++i)
            if (name.find("_CA") != std::string::npos && name.rfind("MODVER_", 0) != 0)
                theReturnFile.ReadEntry(name, after[name]);
        before.erase("MODVER_CA");
        EXPECT_EQ(after, before);
        EXPECT_TRUE(theReturnFile.HasEntry("FORMDATA_FEDERAL_USF1040_1"));

        // A new return is the user's fresh start: nothing is kept any more.
        ASSERT_TRUE(theModuleManager.NewReturn());
        EXPECT_FALSE(theModuleManager.IsModuleDataKept("CA"));
        theModuleManager.UnloadAll();
        theReturnFile.Close();
    }
}

// The federal data does not load (a W-2's saved block cut short) and is kept as read:
// California still loads, and its copies under federal forms are no orphans (their
// parents are only not loaded). They stay, a change to California is saved with them,
// and once the W-2 is mended the return is the one entered, with the change.
TEST_F(ModuleManagerTest, AStateKeepsItsCopiesUnderAFederalReturnThatDidNotLoad)
{
    LoadModules();
    EnterSampleReturn(true);
    const std::string whole = SaveReturn("whole.bx7");
    const std::string w2 = EntryOf(whole, "FORMDATA_FEDERAL_USDW2_1");
    ASSERT_GT(w2.size(), 8u);
    Enter(CaliforniaForms(), "CA540", "L72", "999");
    const std::string expected = DumpModules();

    const std::string damaged =
        WithEntry(whole, "damaged.bx7", "FORMDATA_FEDERAL_USDW2_1", w2.substr(0, w2.size() - 8));
    ASSERT_TRUE(theModuleManager.NewReturn());
    {
        ModalScript script;
        script.Answer(IDOK);
        ASSERT_TRUE(OpenReturn(damaged));
        ASSERT_EQ(script.Count(), 1u);
        EXPECT_EQ(script.Texts()[0].rfind("Unable to load the Federal data of this return.", 0), 0u);
    }
    ASSERT_TRUE(theModuleManager.IsModuleDataKept("FEDERAL"));
    // Kept federal data is the user's: an import must ask before it replaces it.
    EXPECT_TRUE(theModuleManager.HasEnteredData());
    CFormManager* ca = CaliforniaForms();
    EXPECT_EQ(ca->GetCopyCount(ca->FindForm("CA3885A")), 1);
    EXPECT_EQ(ca->GetCopyCount(ca->FindForm("CAWDEPR")), 1);

    Enter(ca, "CA540", "L72", "999");
    const std::string changed = SaveReturn("changed.bx7");
    EXPECT_EQ(EntriesOf(changed, "FORMDATA_CA_CA3885A").size(), 1u);
    EXPECT_EQ(EntriesOf(changed, "FORMDATA_CA_CAWDEPR").size(), 1u);
    EXPECT_EQ(EntriesOf(changed, "FORMDATA_FEDERAL"), EntriesOf(damaged, "FORMDATA_FEDERAL"));

    const std::string mended = WithEntry(changed, "mended.bx7", "FORMDATA_FEDERAL_USDW2_1", w2);
    ASSERT_TRUE(theModuleManager.NewReturn());
    ASSERT_TRUE(OpenReturn(mended));
    EXPECT_FALSE(theModuleManager.IsModuleDataKept("FEDERAL"));
    EXPECT_EQ(DumpModules(), expected);
}

// A state that is not installed when its return is opened keeps its entries; installed
// and loaded while the return is open, it takes them (and is no longer kept), so what
// the user types into it is saved.
TEST_F(ModuleManagerTest, AStateInstalledWhileItsReturnIsOpenTakesItsEntries)
{
    LoadModules();
    EnterSampleReturn(true);
    const std::string path = SaveReturn("state.bx7");
    Enter(CaliforniaForms(), "CA540", "L72", "999");
    const std::string expected = DumpModules();
    const std::string folder = OpenWithoutStates(path);
    ASSERT_FALSE(HasFailure());

    WriteModuleIni(folder, {"CA"});
    BOOL added = FALSE;
    ASSERT_TRUE(theModuleManager.LoadStateModules(added));
    EXPECT_TRUE(added);
    ASSERT_NE(California(), nullptr);
    EXPECT_FALSE(theModuleManager.IsModuleDataKept("CA"));
    EXPECT_TRUE(California()->IsAttached());
    EXPECT_EQ(MoneyOf(CaliforniaForms(), "CA540", "L72"), 300'00);
    Enter(CaliforniaForms(), "CA540", "L72", "999");
    EXPECT_EQ(DumpModules(), expected);

    const std::string typed = SaveReturn("typed.bx7");
    ASSERT_TRUE(theModuleManager.NewReturn());
    ASSERT_TRUE(OpenReturn(typed));
    EXPECT_EQ(MoneyOf(CaliforniaForms(), "CA540", "L72"), 999'00);
    EXPECT_EQ(DumpModules(), expected);
}

// A state installed while its return is open whose entries do not load keeps them as
// read, with the message of opening, through every save.
TEST_F(ModuleManagerTest, AStateInstalledWhileItsReturnIsOpenKeepsEntriesThatDoNotLoad)
{
    LoadModules();
    EnterSampleReturn(true);
    const std::string whole = SaveReturn("state.bx7");
    const std::string copy = EntryOf(whole, "FORMDATA_CA_CA540_1");
    const std::string path = WithEntry(whole, "short.bx7", "FORMDATA_CA_CA540_1", copy.substr(0, copy.size() - 8));
    const std::string folder = OpenWithoutStates(path);
    ASSERT_FALSE(HasFailure());

    WriteModuleIni(folder, {"CA"});
    ModalScript script;
    script.Answer(IDOK);
    BOOL added = FALSE;
    ASSERT_TRUE(theModuleManager.LoadStateModules(added));
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.Texts()[0].rfind("Unable to load the California data of this return.", 0), 0u);
    EXPECT_TRUE(theModuleManager.IsModuleDataKept("CA"));
    const std::string saved = SaveReturn("saved.bx7");
    EXPECT_EQ(EntriesOf(saved, "FORMDATA_CA"), EntriesOf(path, "FORMDATA_CA"));
}

// Every copy that goes takes its line-item details along: the copies the module deletes
// under the one asked for, and a state's copies purged as orphans when the return is
// opened again. A new copy with an old number shows no old details.
TEST_F(ModuleManagerTest, DetailsGoWithEveryCopyThatGoes)
{
    LoadModules();
    EnterSampleReturn(true);
    CFormManager* f = FederalForms();
    CFormCopy* asset = CopyOf(f, "USWDEPR");
    const std::string assetDetails = MakeUpper(DetailEntryName("DL", FieldOf(asset, "BASIS")));
    const std::string listedNote = MakeUpper(DetailEntryName("DN", FieldOf(CopyOf(f, "USWLISTED"), "BUSMILES")));
    const std::string stateDetails =
        MakeUpper(DetailEntryName("DL", FieldOf(CopyOf(CaliforniaForms(), "CAWDEPR"), "DEPR")));
    const std::string wagesDetails = MakeUpper(DetailEntryName("DL", FieldOf(CopyOf(f, "USDW2"), "wages")));
    for (const std::string& name : {assetDetails, listedNote, stateDetails, wagesDetails})
        ASSERT_TRUE(theReturnFile.AddEntry(name, "Old truck invoice"));

    // The Form 4562 goes, and the asset and its listed-property worksheet with it.
    Federal()->DeleteFormCopy(CopyOf(f, "USF4562"));
    EXPECT_FALSE(theReturnFile.HasEntry(assetDetails));
    EXPECT_FALSE(theReturnFile.HasEntry(listedNote));
    const std::string path = SaveReturn("deleted.bx7");

    // Opened again: California's worksheet lost its federal parent and is purged.
    ASSERT_TRUE(theModuleManager.NewReturn());
    ASSERT_TRUE(OpenReturn(path));
    EXPECT_EQ(CaliforniaForms()->GetCopyCount(CaliforniaForms()->FindForm("CAWDEPR")), 0);
    EXPECT_FALSE(theReturnFile.HasEntry(stateDetails));
    EXPECT_TRUE(theReturnFile.HasEntry(wagesDetails));

    CFormCopy* business = CopyOf(f, "USSCHC");
    CFormCopy* form4562 = CreateChildForm(f, business, 1, f->FindForm("USF4562"));
    ASSERT_NE(form4562, nullptr);
    CFormCopy* newAsset = CreateChildForm(f, form4562, 1, f->FindForm("USWDEPR"));
    ASSERT_NE(newAsset, nullptr);
    EXPECT_EQ(newAsset->GetCopyNumber(), 1); // the number of the asset deleted
    EXPECT_EQ(theHostServices.GetDetailListSize(FieldOf(newAsset, "BASIS")), 0);
    const std::string resaved = SaveReturn("resaved.bx7");
    EXPECT_TRUE(EntriesOf(resaved, "DL_FEDERAL_USWDEPR").empty());
    EXPECT_TRUE(EntriesOf(resaved, "DN_FEDERAL_USWLISTED").empty());
    EXPECT_TRUE(EntriesOf(resaved, "DL_CA").empty());
}

} // namespace
