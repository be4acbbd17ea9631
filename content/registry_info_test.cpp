/*
 * Checks how registrations become the registry object's answers, and what that object writes back
 * when it is deleted. A test imports registry text under the product ("$P") and user ("$U")
 * placeholders, loads an object from it and queries the object. Tests of saving put the object in
 * an inner block, because the save happens in its destructor; the raw stored values are read after
 * that block. The import has to come before loading, since the object takes its lists from the
 * registry at that moment. Classes and names shared by the tests stand in constants at the top.
 */
#include "content/registry_info.h"

#include <algorithm>

#include "content/content_test_support.h"
#include "content/file_types.h"
#include "drawings/content_classes.h"

namespace content {
namespace {

using testing::U16;
using testing::U8;

// These three values are spelled out again in the imported texts, so a change here must be made
// there too. A test that leaves one of them out of its import can use it as an unknown class.
constexpr CLSID kAppClass = base::MakeGuid("{11111111-0000-0000-0000-000000000001}");
constexpr CLSID kOtherClass = base::MakeGuid("{22222222-0000-0000-0000-000000000002}");
constexpr CLSID kThirdClass = base::MakeGuid("{33333333-0000-0000-0000-000000000003}");

// The order matters: it is the order in which unregistered built-ins are expected to be added, and
// position i here pairs with position i in kBuiltInClasses. In the drawing registrations test the
// position is also the expected icon index.
const char* const kBuiltInNames[] = {"Blocks",    "Xrefs",       "Layers",
                                     "Linetypes", "Text Styles", "Dimension Styles",
                                     "Layouts",   "Table Styles"};
// Runs parallel to kBuiltInNames. Blocks and Xrefs share the first class, so eight names stand for
// seven distinct classes, which is where the expected cache sizes below come from.
const CLSID kBuiltInClasses[] = {CLSID_VrCtDrawingBlocks,     CLSID_VrCtDrawingBlocks,
                                 CLSID_VrCtDrawingLayers,     CLSID_VrCtDrawingLinetypes,
                                 CLSID_VrCtDrawingTextStyles, CLSID_VrCtDrawingDimensionStyles,
                                 CLSID_VrCtDrawingLayouts,    CLSID_VrCtDrawingTableStyles};

// Puts the null character inside the string, where it counts in size and comparison: "old one"
// becomes 8 characters instead of 7. Imported values are stored with that terminator and values
// saved by the registry object without it, so the comparison tells an untouched value from a
// rewritten one.
std::u16string Terminated(std::u16string_view text) {
    return std::u16string(text) + u'\0';
}

// Keeps the record's order, so comparing the result with a list checks the order of the content
// types as well as their names.
std::vector<std::string> NamesOf(const VrCtRegisteredExt& type) {
    std::vector<std::string> names;
    for (const VrCtSubExtInfo& content_type : type.m_contentTypes)
        names.push_back(U8(content_type.m_name));
    return names;
}

std::vector<std::string> Texts(const std::vector<std::u16string>& list) {
    std::vector<std::string> texts;
    for (const std::u16string& text : list)
        texts.push_back(U8(text));
    return texts;
}

// Gives the tests a loaded object and the place of a provider's histories; the registry helpers
// and the two base paths are inherited from ContentTest.
class RegistryInfoTest : public testing::ContentTest {
protected:
    // The caller owns the object, and letting it go saves the palette state and histories.
    // Registry text imported after this call is not in the object's lists.
    std::unique_ptr<VrCtRegistryInfo> MakeLoaded() {
        auto info = std::make_unique<VrCtRegistryInfo>(Resources());
        info->Load();
        return info;
    }

    // Returns the key above a provider's "History" and "Advanced History" keys, without the root.
    // The provider is given by its key name, not its display name: "Parts" and "Bolts" lead to
    // ...\History\Finder\Parts\Bolts even when "LocalName" is "Bolts and nuts".
    std::u16string HistoryPath(const std::string& app, const std::string& provider) {
        return m_userPath + u"\\NordwickApps\\VrelCT\\History\\Finder\\" + U16(app) + u"\\" +
               U16(provider);
    }
};

// With nothing imported, the last load step must make ".dwg" by itself, since there is no
// registered record to extend.
TEST_F(RegistryInfoTest, WithoutRegistrationsOnlyTheBuiltInDrawingTypeExists) {
    auto info = MakeLoaded();

    EXPECT_EQ(info->ApplicationCount(), 0);
    EXPECT_EQ(info->CustomViewCount(), 0);
    EXPECT_TRUE(info->Finders().empty());
    ASSERT_EQ(info->ExtensionCount(), 1);
    const VrCtRegisteredExt& drawing = info->Extensions().front();
    EXPECT_EQ(U8(drawing.m_name), ".dwg");
    EXPECT_TRUE(drawing.m_container);
    EXPECT_EQ(drawing.m_defaultIconIndex, 0);
    EXPECT_EQ(drawing.m_defaultClass, CLSID_VrCtDrawingBlocks);
    // A type with content types has no handler of its own; lookups go through the content types
    // instead.
    EXPECT_FALSE(drawing.m_ownHandler);
    ASSERT_EQ(drawing.ContentTypeCount(), 8);
    for (std::size_t i = 0; i < 8; ++i) {
        const VrCtSubExtInfo& type = drawing.m_contentTypes[i];
        EXPECT_EQ(U8(type.m_name), kBuiltInNames[i]);
        ASSERT_NE(type.m_class.Get(), nullptr);
        EXPECT_EQ(*type.m_class.Get(), kBuiltInClasses[i]);
        // No registration supplied an icon, so the built-in entry keeps -1, the same value a
        // registered entry has when "ICONINDEX" is missing.
        EXPECT_EQ(type.m_iconIndex, -1);
        EXPECT_EQ(type.m_cachedImage, -1);
    }
    // Blocks and xrefs share one class: seven cache entries.
    EXPECT_EQ(info->Components().size(), 7u);
}

// Built-ins are matched by display name without regard to case. The key "Layer Table" has the
// local name "LAYERS" and so meets the built-in "Layers", while "Materials" meets none and stays
// as it is. Two registered plus eight built-in types, less the one match, leave nine.
TEST_F(RegistryInfoTest, ARegisteredDrawingTypeTakesTheBuiltInClassesAndKeepsItsIcons) {
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.dwg]
"Default_CLSID"="{22222222-0000-0000-0000-000000000002}"
"Default_IconIndex"=dword:00000005
"Container"=dword:00000000

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.dwg\Layer Table]
"CLSID"="{22222222-0000-0000-0000-000000000002}"
"ICONINDEX"=dword:00000003
"LocalName"="LAYERS"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.dwg\Materials]
"CLSID"="{33333333-0000-0000-0000-000000000003}"
"ICONINDEX"=dword:00000009
)");
    auto info = MakeLoaded();

    ASSERT_EQ(info->ExtensionCount(), 1);
    const VrCtRegisteredExt& drawing = info->Extensions().front();
    // The type's own three values are replaced on merging: the registered class gives way to the
    // blocks class, icon 5 to 0, and container flag 0 to true.
    EXPECT_EQ(drawing.m_defaultClass, CLSID_VrCtDrawingBlocks);
    EXPECT_EQ(drawing.m_defaultIconIndex, 0);
    EXPECT_TRUE(drawing.m_container);
    // The registered ones in enumeration order, then the built-ins that were not registered.
    EXPECT_EQ(NamesOf(drawing), (std::vector<std::string>{
                                    "LAYERS", "Materials", "Blocks", "Xrefs", "Linetypes",
                                    "Text Styles", "Dimension Styles", "Layouts", "Table Styles"}));
    const VrCtSubExtInfo& layers = drawing.m_contentTypes[0];
    // On a match only the class is taken from the built-in; the registered spelling "LAYERS" and
    // icon 3 remain.
    EXPECT_EQ(*layers.m_class.Get(), CLSID_VrCtDrawingLayers);
    EXPECT_EQ(layers.m_iconIndex, 3);
    EXPECT_EQ(*drawing.m_contentTypes[1].m_class.Get(), kThirdClass);
    EXPECT_EQ(*info->FindHandlerClass(u".dwg", u"Layers"), CLSID_VrCtDrawingLayers);

    // The class the registry gave first stays in the cache under its own value.
    IUnknown* object = nullptr;
    bool started = true;
    EXPECT_TRUE(info->GetCachedObject(kOtherClass, &object, &started));
    EXPECT_TRUE(info->GetCachedObject(CLSID_VrCtDrawingLayers, &object, &started));
    // Replacing the registered class must add the layers class to the cache once, not once for the
    // content type and again for the built-in.
    EXPECT_EQ(
        std::count_if(info->Components().begin(), info->Components().end(),
                      [](const ComponentInfo& c) { return c.m_class == CLSID_VrCtDrawingLayers; }),
        1);
}

// Covers both ways to a handler: ".cat" has its own, ".lib" has content types. The class text of
// ".bad" is one digit short and does not parse, but the type is still registered. Its "Container"
// value is eight bytes long, of which the first four give 5, so the flag is set.
TEST_F(RegistryInfoTest, HandlerLookupFollowsContentTypesOrTheTypesOwnHandler) {
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.cat]
"CLSID"="{11111111-0000-0000-0000-000000000001}"
"ICONINDEX"=dword:00000002
"LocalName"="Catalogue"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.lib]
"Container"=dword:00000001

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.lib\Parts]
"CLSID"="{22222222-0000-0000-0000-000000000002}"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.lib\Broken]
"CLSID"="not a class"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.bad]
"CLSID"="{11111111-0000-0000-0000-00000000000}"
"Container"=hex:05,00,00,00,00,00,00,00
)");
    auto info = MakeLoaded();

    // A null expected class means that the lookup must return no pointer at all.
    struct Case {
        const char16_t* file_type;
        const char16_t* content_type;
        const CLSID* expected;
    };
    // A type with its own handler ignores the content type, so "anything" still finds the class of
    // ".cat". With content types the name must match, apart from case, and an empty name finds
    // nothing, even for ".dwg". "Broken" is found by name but has no class, so the caller gets the
    // same null as for "Missing".
    const Case cases[] = {
        {u".cat", u"", &kAppClass},
        {u".CAT", u"anything", &kAppClass},
        {u".lib", u"parts", &kOtherClass},
        {u".lib", u"", nullptr},
        {u".lib", u"Missing", nullptr},
        {u".lib", u"Broken", nullptr},
        {u".bad", u"", nullptr},
        {u".none", u"Parts", nullptr},
        {u".dwg", u"xrefs", &CLSID_VrCtDrawingBlocks},
        {u".dwg", u"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.file_type) + " / " + U8(c.content_type));
        const CLSID* found = info->FindHandlerClass(c.file_type, c.content_type);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
        } else {
            // The pointer must be checked before the value is read. The values are compared, not
            // the addresses, because the result does not point at the constant in the table.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, *c.expected);
        }
    }

    const VrCtRegisteredExt* catalogue = info->FindFileType(u".cat");
    ASSERT_NE(catalogue, nullptr);
    ASSERT_TRUE(catalogue->m_ownHandler);
    EXPECT_EQ(U8(catalogue->m_ownHandler->m_name), "Catalogue");
    EXPECT_EQ(catalogue->m_ownHandler->m_iconIndex, 2);
    EXPECT_FALSE(catalogue->m_container);
    // Without "Default_IconIndex" and "Default_CLSID" the type holds -1 and the null class. Its
    // own handler's icon 2 does not become the default icon.
    EXPECT_EQ(catalogue->m_defaultIconIndex, -1);
    EXPECT_EQ(catalogue->m_defaultClass, GUID_NULL);
    const VrCtRegisteredExt* library = info->FindFileType(u".LIB");
    ASSERT_NE(library, nullptr);
    EXPECT_FALSE(library->m_ownHandler);
    EXPECT_TRUE(library->m_container);
    // A number is the first four bytes of any value.
    EXPECT_TRUE(info->FindFileType(u".bad")->m_container);
    // "Broken" counts as a content type although its class did not parse. The own handler of
    // ".cat" is not a content type, so its count is 0, the same as for an unregistered type.
    EXPECT_EQ(info->ContentTypeCount(u".lib"), 2);
    EXPECT_EQ(info->ContentTypeCount(u".cat"), 0);
    EXPECT_EQ(info->ContentTypeCount(u".none"), 0);
    EXPECT_TRUE(info->IsFileTypeRegistered(u".Cat"));
    EXPECT_FALSE(info->IsFileTypeRegistered(u".none"));
    // Registered types in enumeration order, then the built-in drawing type.
    std::vector<std::string> order;
    for (const VrCtRegisteredExt& type : info->Extensions())
        order.push_back(U8(type.m_name));
    // ".dwg" comes last although it sorts before ".lib", because it is only added when the
    // built-ins are merged, after the registered types were read.
    EXPECT_EQ(order, (std::vector<std::string>{".bad", ".cat", ".lib", ".dwg"}));
}

// Callers turn a file name into a lookup type first. DXF, template and standards files all become
// ".dwg", so a registration under ".dxf" must not decide the handler of a DXF file.
TEST_F(RegistryInfoTest, DrawingLikeFilesAreLookedUpAsDrawings) {
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.dxf\Layers]
"CLSID"="{33333333-0000-0000-0000-000000000003}"
)");
    auto info = MakeLoaded();
    struct Case {
        const char16_t* file_name;
        const char* file_type;
    };
    // Only the part from the last dot counts, so "a.tar.gz" gives ".gz", and a name without a dot
    // gives an empty type. The ending must match as a whole: ".dxfx" is passed through unchanged.
    // A name that is nothing but ".dxf" still counts as that ending.
    const Case cases[] = {
        {u"plan.DXF", ".dwg"},   {u"C:\\a\\b.dwt", ".dwg"}, {u"std.Dws", ".dwg"},
        {u"plan.dwg", ".dwg"},   {u"a.tar.gz", ".gz"},      {u"README", ""},
        {u"plan.dxfx", ".dxfx"}, {u".dxf", ".dwg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(FileTypeForLookup(c.file_name)), c.file_type) << U8(c.file_name);
    // The DXF file's own registration is not what answers.
    const CLSID* found = info->FindHandlerClass(FileTypeForLookup(u"plan.DXF"), u"Layers");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, CLSID_VrCtDrawingLayers);
    // No registration in this test names "Table Styles", so this class can only come from the
    // merged built-ins.
    found = info->FindHandlerClass(FileTypeForLookup(u"title.dwt"), u"Table Styles");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, CLSID_VrCtDrawingTableStyles);
}

// The custom-view flag is set for "yes" in either case, but the text must match exactly otherwise.
// Applications are expected in the order Alpha, Beta, Delta, Gamma, which is not the order in
// which they are imported.
TEST_F(RegistryInfoTest, ApplicationsAndTheirCustomViews) {
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Alpha]
"CLSID"="{11111111-0000-0000-0000-000000000001}"
"CUSTOMVIEW"="yes"
"ICONINDEX"=dword:00000004

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Alpha\Extensions\.zeta]
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Alpha\Extensions\.abc]

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Beta]
"CLSID"="{11111111-0000-0000-0000-000000000001}"
"CUSTOMVIEW"="YES "

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Gamma]
"CLSID"="{broken}"
"CUSTOMVIEW"="YES"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Delta]
"CUSTOMVIEW"="No"
)");
    auto info = MakeLoaded();

    ASSERT_EQ(info->ApplicationCount(), 4);
    const auto& apps = info->Applications();
    EXPECT_EQ(U8(apps[0].m_name), "Alpha");
    EXPECT_TRUE(apps[0].m_customView);
    EXPECT_EQ(apps[0].m_iconIndex, 4);
    // ".zeta" stands first in the imported text, yet ".abc" is expected first: the list follows
    // the enumeration of the keys.
    EXPECT_EQ(Texts(apps[0].m_extensionNames), (std::vector<std::string>{".abc", ".zeta"}));
    EXPECT_FALSE(apps[1].m_customView);  // "YES " is not "YES"
    EXPECT_EQ(apps[1].m_iconIndex, -1);
    EXPECT_TRUE(apps[3].m_customView);  // Gamma enumerates after Delta
    EXPECT_FALSE(apps[2].m_customView);
    // Alpha and Gamma count. Gamma's class does not parse, which shows that the flag and the count
    // do not depend on a usable class.
    EXPECT_EQ(info->CustomViewCount(), 2);

    ASSERT_NE(info->FindApplicationClass(u"alpha"), nullptr);
    EXPECT_EQ(*info->FindApplicationClass(u"alpha"), kAppClass);
    // An unparsable class, a missing class and an unknown application all give null, so a caller
    // cannot tell these cases apart by this result.
    EXPECT_EQ(info->FindApplicationClass(u"Gamma"), nullptr);
    EXPECT_EQ(info->FindApplicationClass(u"Delta"), nullptr);
    EXPECT_EQ(info->FindApplicationClass(u"Omega"), nullptr);
    // Two applications with one class share one cache entry.
    EXPECT_EQ(std::count_if(info->Components().begin(), info->Components().end(),
                            [](const ComponentInfo& c) { return c.m_class == kAppClass; }),
              1);
}

// The cache is filled step by step as loading goes on, and a class met again keeps its first
// place. The import puts a content type before the application to show that the order of the text
// has no influence.
TEST_F(RegistryInfoTest, LoadOrderPutsApplicationClassesBeforeContentClassesBeforeBuiltIns) {
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.abc]
"CLSID"="{33333333-0000-0000-0000-000000000003}"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Zeta]
"CLSID"="{22222222-0000-0000-0000-000000000002}"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.abd\Layers]
"CLSID"="{74A969CD-8420-48BA-BE8C-B6080860BFFF}"
)");
    auto info = MakeLoaded();
    std::vector<CLSID> classes;
    for (const ComponentInfo& component : info->Components())
        classes.push_back(component.m_class);
    // First the class of application Zeta, then that of ".abc", then the drawing classes in table
    // order, with the blocks class listed once for both Blocks and Xrefs.
    const std::vector<CLSID> expected = {kOtherClass,
                                         kThirdClass,
                                         CLSID_VrCtDrawingBlocks,
                                         CLSID_VrCtDrawingLayers,
                                         CLSID_VrCtDrawingLinetypes,
                                         CLSID_VrCtDrawingTextStyles,
                                         CLSID_VrCtDrawingDimensionStyles,
                                         CLSID_VrCtDrawingLayouts,
                                         CLSID_VrCtDrawingTableStyles};
    EXPECT_EQ(classes, expected);
}

// A provider needs "LocalName" to be listed, so "Hidden" is dropped and three remain. Numbered
// values are read from 1 up to the first gap, so "Property4" is not reached after the missing
// "Property3". Histories are looked up by the key names of application and provider.
TEST_F(RegistryInfoTest, SearchProvidersWithTheirCapabilitiesPropertiesAndHistory) {
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts]
"CLSID"="{11111111-0000-0000-0000-000000000001}"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts\Finder\Bolts]
"LocalName"="Bolts and nuts"
"File Based Search"=dword:00000000
"Advanced Search"=dword:00000001
"Extension"=".blt"
"Auto Append"=dword:00000001

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts\Finder\Bolts\Properties]
"Property1"="Size"
"Property2"="Thread"
"Property4"="Unreached"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts\Finder\Bolts\Advanced Properties]
"Advanced Property1"="Material"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts\Finder\Hidden]
"File Based Search"=dword:00000000

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts\Finder\Plain]
"LocalName"="Plain"
"Auto Append"=dword:00000001

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts\Finder\Plain\Advanced Properties]
"Advanced Property1"="Not read without advanced search"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Tools\Finder\Drills]
"LocalName"="Drills"

[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder\Parts\Bolts\History]
"History1"="M8"
"History2"="M10"
"History4"="M12"
"History5"="M16"

[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder\Parts\Bolts\Advanced History]
"Advanced History1"="steel"
)");
    auto info = MakeLoaded();

    ASSERT_EQ(info->Finders().size(), 3u);
    const VrCtRegisteredFinder& bolts = info->Finders()[0];
    // This is a position in the list of applications, not in the list of providers.
    EXPECT_EQ(bolts.m_appIndex, 0);
    EXPECT_EQ(U8(bolts.m_displayName), "Bolts and nuts");
    EXPECT_EQ(U8(bolts.m_keyName), "Bolts");
    EXPECT_FALSE(bolts.m_fileBasedSearch);
    // "Date" and size capabilities are not in the import, so these flags show the values used when
    // a number is missing. "File Based Search" was given as 0 and is therefore off.
    EXPECT_TRUE(bolts.m_dateSearch);
    EXPECT_TRUE(bolts.m_advancedSearch);
    EXPECT_TRUE(bolts.m_dateAvailable);
    EXPECT_TRUE(bolts.m_sizeAvailable);
    EXPECT_EQ(U8(bolts.m_extension), ".blt");
    EXPECT_TRUE(bolts.m_autoAppend);
    EXPECT_EQ(Texts(bolts.m_properties), (std::vector<std::string>{"Size", "Thread"}));
    EXPECT_EQ(Texts(bolts.m_advancedProperties), (std::vector<std::string>{"Material"}));
    // Reading stops at the first missing number: the third is missing.
    EXPECT_EQ(Texts(bolts.m_history), (std::vector<std::string>{"M8", "M10"}));
    EXPECT_EQ(Texts(bolts.m_advancedHistory), (std::vector<std::string>{"steel"}));

    const VrCtRegisteredFinder& plain = info->Finders()[1];
    EXPECT_EQ(U8(plain.m_keyName), "Plain");
    // With their numbers missing, file based search is on and advanced search is off. The advanced
    // property below "Plain" is then not read at all.
    EXPECT_TRUE(plain.m_fileBasedSearch);
    EXPECT_FALSE(plain.m_advancedSearch);
    EXPECT_FALSE(plain.m_autoAppend);  // read only with an extension
    EXPECT_TRUE(plain.m_advancedProperties.empty());
    EXPECT_TRUE(plain.m_history.empty());

    EXPECT_EQ(U8(info->Finders()[2].m_keyName), "Drills");
    // Drills is the third provider but belongs to Tools, the second application, so its index is
    // 1. Tools has no class, and its provider is listed all the same.
    EXPECT_EQ(info->Finders()[2].m_appIndex, 1);
    EXPECT_EQ(info->FindApplicationClass(u"Tools"), nullptr);
}

// Writing has no limit at this length, while reading stops after eight. The imported text includes
// the empty "History\Finder" key because nothing would be saved without it; the provider's keys
// below it are made by the save.
TEST_F(RegistryInfoTest, TwelveHistoryEntriesAreAllWrittenAndEightReadBack) {
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts\Finder\Bolts]
"LocalName"="Bolts"

[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder]
)");
    std::vector<std::u16string> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(u"entry " + U16(std::to_string(i)));
    {
        auto info = MakeLoaded();
        ASSERT_EQ(info->Finders().size(), 1u);
        // The change goes straight into the registry object's record, as the search dialog does
        // it, and is stored when the block ends.
        info->Finders()[0].m_history = twelve;
        info->Finders()[0].m_advancedHistory = {u"deep"};
    }
    const std::u16string history = HistoryPath("Parts", "Bolts") + u"\\History";
    std::vector<std::string> expected_names;
    for (int i = 1; i <= 12; ++i)
        expected_names.push_back("History" + std::to_string(i));
    // The names are expected in numeric order; in alphabetical order "History10" would follow
    // directly after "History1".
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, history), expected_names);
    // Stored without a terminator: twice the character count.
    const auto raw = ReadRaw(HKEY_CURRENT_USER, history, u"History12");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, REG_SZ);
    // "entry 12" has 8 characters of two bytes each, which makes 16 bytes; a stored terminator
    // would make it 18.
    EXPECT_EQ(raw->data.size(), 2 * std::u16string(u"entry 12").size());
    EXPECT_EQ(StoredText(HKEY_CURRENT_USER, HistoryPath("Parts", "Bolts") + u"\\Advanced History",
                         u"Advanced History1"),
              u"deep");

    auto again = MakeLoaded();
    ASSERT_EQ(again->Finders().size(), 1u);
    // Entries 1 to 8 come back, so the limit cuts off the end of the list and keeps the entries
    // with the lowest numbers.
    EXPECT_EQ(again->Finders()[0].m_history,
              std::vector<std::u16string>(twelve.begin(), twelve.begin() + 8));
}

// The history key is replaced as a whole, not updated value by value. Otherwise "History2" and
// "History3" would survive beside the new "History1" and be read back as current entries. The
// unrelated value "Other" goes with them.
TEST_F(RegistryInfoTest, ShorterHistoryReplacesTheOldListWhole) {
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts\Finder\Bolts]
"LocalName"="Bolts"

[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder\Parts\Bolts\History]
"History1"="a"
"History2"="b"
"History3"="c"
"Other"="not ours either"
)");
    {
        auto info = MakeLoaded();
        info->Finders()[0].m_history = {u"z"};
    }
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, HistoryPath("Parts", "Bolts") + u"\\History"),
              (std::vector<std::string>{"History1"}));
    EXPECT_EQ(
        StoredText(HKEY_CURRENT_USER, HistoryPath("Parts", "Bolts") + u"\\History", u"History1"),
        u"z");
}

// Saving covers the providers together: when one fails, those already rewritten must return to
// their old contents.
TEST_F(RegistryInfoTest, AFailedHistorySaveLeavesEveryOldHistoryIntact) {
    // The second provider's "History" key holds a key of someone else's, so it cannot be
    // deleted: the save fails after the first provider's list was already rewritten.
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Alpha\Finder\First]
"LocalName"="First"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Beta\Finder\Second]
"LocalName"="Second"

[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder\Alpha\First\History]
"History1"="old one"
"History2"="old two"

[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder\Beta\Second\History]
"History1"="old second"

[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Finder\Beta\Second\History\Foreign]
"Keep"="me"
)");
    {
        auto info = MakeLoaded();
        ASSERT_EQ(info->Finders().size(), 2u);
        info->Finders()[0].m_history = {u"new one"};
        info->Finders()[1].m_history = {u"new second"};
    }
    const std::u16string first = HistoryPath("Alpha", "First") + u"\\History";
    // The new list has one entry, so finding "History2" again shows that the first provider's old
    // list was put back and not merely left half written.
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, first),
              (std::vector<std::string>{"History1", "History2"}));
    // As imported, with their terminators.
    EXPECT_EQ(StoredText(HKEY_CURRENT_USER, first, u"History1"), Terminated(u"old one"));
    // The terminator marks this as the imported value; one written by the save would have none.
    EXPECT_EQ(
        StoredText(HKEY_CURRENT_USER, HistoryPath("Beta", "Second") + u"\\History", u"History1"),
        Terminated(u"old second"));
    EXPECT_TRUE(
        KeyExists(HKEY_CURRENT_USER, HistoryPath("Beta", "Second") + u"\\History\\Foreign"));
}

// The save only goes into history keys that are already there. Here neither the providers' key nor
// the palette state's key exists, so both changes are dropped and not even the topmost key is
// made.
TEST_F(RegistryInfoTest, NothingIsSavedOrCreatedWithoutTheHistoryKeys) {
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts\Finder\Bolts]
"LocalName"="Bolts"
)");
    {
        auto info = MakeLoaded();
        info->Finders()[0].m_history = {u"lost on purpose"};
        info->PaletteState().m_activeTab = 2;
    }
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, m_userPath + u"\\NordwickApps"));
}

// An object that never loaded holds only defaults, and writing them would overwrite the user's
// state. The first object here is deleted without loading and must leave the two imported values
// as the only ones.
TEST_F(RegistryInfoTest, TheStateIsSavedWhenTheObjectGoesButOnlyOnceItWasLoaded) {
    Import(R"(
[HKEY_CURRENT_USER\$U\NordwickApps\VrelCT\History\Contora\Last State]
"Mode"=dword:00000001
"Set as Home"="C:\\Home"
)");
    const std::u16string key = m_userPath + u"\\NordwickApps\\VrelCT\\History\\Contora\\Last State";
    { VrCtRegistryInfo never_loaded(Resources()); }
    EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, key),
              (std::vector<std::string>{"Mode", "Set as Home"}));
    {
        auto info = MakeLoaded();
        // The active tab is stored under the name "Mode".
        EXPECT_EQ(info->PaletteState().m_activeTab, 1);
        EXPECT_EQ(U8(info->GetHome()), "C:\\Home");
        info->PaletteState().m_activeTab = 3;
        info->PaletteState().m_selectedItem = u"C:\\Data";
    }
    auto mode = ReadRaw(HKEY_CURRENT_USER, key, u"Mode");
    ASSERT_TRUE(mode);
    // The number 3 as a four-byte value, lowest byte first.
    EXPECT_EQ(mode->data, (std::vector<BYTE>{3, 0, 0, 0}));
    EXPECT_EQ(StoredText(HKEY_CURRENT_USER, key, u"Selected Item"), u"C:\\Data");
    // The home folder was not changed, yet it is now stored without the terminator it was imported
    // with: the save rewrites this value too, not just the changed fields.
    EXPECT_EQ(StoredText(HKEY_CURRENT_USER, key, u"Set as Home"), u"C:\\Home");
}

// The application and the file type name the same class in two separate places. They must share
// one cache entry, or the same class could be created and started twice.
TEST_F(RegistryInfoTest, TheComponentCacheIsKeyedByClassValue) {
    Import(R"(
[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Applications\Parts]
"CLSID"="{11111111-0000-0000-0000-000000000001}"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.prt]
"CLSID"="{11111111-0000-0000-0000-000000000001}"
)");
    auto info = MakeLoaded();
    EXPECT_EQ(info->Components().size(), 8u);  // the application's class once, seven built-ins

    // The reference calls return a fixed number and delete nothing, so the object can live on the
    // stack.
    struct FakeObject : IUnknown {
        HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
    } object;

    // Both variables start with the opposite of what is expected, so the checks fail if the call
    // leaves them unset.
    IUnknown* cached = &object;
    bool started = true;
    ASSERT_TRUE(info->GetCachedObject(kAppClass, &cached, &started));
    // A known class with no object yet gives true and null, so a caller has to test the object as
    // well as the result.
    EXPECT_EQ(cached, nullptr);
    EXPECT_FALSE(started);

    // The handler's class pointer and a copy of the value find the same entry.
    const CLSID* handler_class = info->FindHandlerClass(u".prt", u"");
    ASSERT_NE(handler_class, nullptr);
    // The two records hold equal classes at different addresses. A cache that compared pointers
    // would miss the entry.
    EXPECT_NE(handler_class, info->FindApplicationClass(u"Parts"));
    ASSERT_TRUE(info->RememberObject(*handler_class, &object));
    const CLSID copy = kAppClass;
    ASSERT_TRUE(info->GetCachedObject(copy, &cached, &started));
    EXPECT_EQ(cached, &object);
    // Remembering an object does not mark it as started; that takes the separate call below.
    EXPECT_FALSE(started);

    // The entry is found by the object pointer here, not by its class, so the object must have
    // been remembered first.
    info->MarkStarted(&object);
    ASSERT_TRUE(info->GetCachedObject(kAppClass, &cached, &started));
    EXPECT_TRUE(started);
    // Only the entry holding the object is started.
    ASSERT_TRUE(info->GetCachedObject(CLSID_VrCtDrawingLayers, &cached, &started));
    EXPECT_FALSE(started);

    // This class is in no registration of the test, and remembering an object does not add an
    // entry for it, as the next lookup shows.
    EXPECT_FALSE(info->RememberObject(kThirdClass, &object));
    EXPECT_FALSE(info->GetCachedObject(kThirdClass, &cached, &started));
}

// There are three outcomes: a path, true with an empty path when the class has no server key, and
// false when the class has no key. Callers must therefore check the path as well as the result.
TEST_F(RegistryInfoTest, ServerPathOfAClassComesFromItsInprocServerKey) {
    Import(R"(
[HKEY_CLASSES_ROOT\CLSID\{11111111-0000-0000-0000-000000000001}\InprocServer32]
@="C:\\Program\\parts.vrx"

[HKEY_CLASSES_ROOT\CLSID\{22222222-0000-0000-0000-000000000002}]
@="Registered without a server"
)");
    auto info = MakeLoaded();
    std::u16string path = u"unchanged";
    EXPECT_TRUE(info->GetServerPathOfClass(kAppClass, &path));
    EXPECT_EQ(U8(path), "C:\\Program\\parts.vrx");
    EXPECT_TRUE(info->GetServerPathOfClass(kOtherClass, &path));
    // The variable still held the first class's path, so this shows that the call empties it when
    // there is no server.
    EXPECT_EQ(path, u"");
    EXPECT_FALSE(info->GetServerPathOfClass(kThirdClass, &path));
}

// Loads the registrations of the drawing extension from their own file instead of text written
// here, so a class, name or icon in that file that disagrees with the code shows up.
TEST_F(RegistryInfoTest, TheDrawingExtensionsRegistrationsLoad) {
    const registry::RegFileStatus status = registry::ImportRegFile(DRAWINGS_REG_FILE);
    ASSERT_TRUE(status.ok()) << status.message;
    auto info = MakeLoaded();

    for (const char16_t* type : {u".dwg", u".dxf"}) {
        const VrCtRegisteredExt* record = info->FindFileType(type);
        ASSERT_NE(record, nullptr) << U8(type);
        EXPECT_TRUE(record->m_container);
        ASSERT_EQ(record->ContentTypeCount(), 8);
        for (std::size_t i = 0; i < 8; ++i) {
            // Looked up by name because the order in which registered types are enumerated need
            // not be that of the table.
            const VrCtSubExtInfo* content_type = record->FindContentType(U16(kBuiltInNames[i]));
            ASSERT_NE(content_type, nullptr) << kBuiltInNames[i];
            EXPECT_EQ(*content_type->m_class.Get(), kBuiltInClasses[i]);
            // The registered icons 0 to 7 must survive the merge; entries that came from the
            // built-in table alone would have -1.
            EXPECT_EQ(content_type->m_iconIndex, static_cast<LONG>(i));
        }
    }
    EXPECT_EQ(info->Components().size(), 8u);  // seven content classes and the finder's
    std::u16string path;
    // The blocks class stands twice in this table and is simply checked twice.
    for (const CLSID& clsid : kBuiltInClasses) {
        ASSERT_TRUE(info->GetServerPathOfClass(clsid, &path));
        EXPECT_EQ(U8(path), "VrCtDrawings.vrx");
    }
    ASSERT_EQ(info->Finders().size(), 1u);
    EXPECT_EQ(U8(info->Finders()[0].m_displayName), "Drawings");
    EXPECT_EQ(info->CustomViewCount(), 0);
    ASSERT_NE(info->FindApplicationClass(u"Drawings"), nullptr);
    EXPECT_EQ(*info->FindApplicationClass(u"Drawings"), CLSID_VrCtDrawingFinder);
    ASSERT_TRUE(info->GetServerPathOfClass(CLSID_VrCtDrawingFinder, &path));
    EXPECT_EQ(U8(path), "VrCtDrawings.vrx");
}

// The comparison is strict in case and length, and a value that is not text does not count. A
// missing value also means not English.
TEST_F(RegistryInfoTest, InstalledLanguageIsEnglishOnlyForExactlyEnu) {
    struct Case {
        const char* value;  // .reg right-hand side; null: no value
        bool english;
    };
    const Case cases[] = {
        {R"("enu")", true},   {R"("ENU")", false},       {R"("en")", false},
        {R"("enu ")", false}, {"dword:00756e65", false}, {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        // The leading minus deletes the key first. Without it, the value of the case before would
        // still be there when the last case, which writes none, is checked.
        Import(std::string("[-HKEY_LOCAL_MACHINE\\$P]\n[HKEY_LOCAL_MACHINE\\$P]\n") +
               (c.value ? std::string("\"LangAbbrev\"=") + c.value + "\n" : ""));
        // Uses the function that reads afresh at each call; the class's own answer is kept for the
        // process and would give the first case's result for all the others.
        EXPECT_EQ(ReadInstalledLanguageIsEnglish(m_productPath), c.english);
    }
}

// An earlier caller in the same process may already have fixed the answer, so the test cannot
// expect true after importing "enu". It only requires that the answer does not change when the
// value does.
TEST_F(RegistryInfoTest, TheLanguageAnswerIsKeptForTheProcess) {
    Import("[HKEY_LOCAL_MACHINE\\$P]\n\"LangAbbrev\"=\"enu\"\n");
    const bool first = VrCtRegistryInfo::IsInstalledLanguageEnglish();
    Import("[HKEY_LOCAL_MACHINE\\$P]\n\"LangAbbrev\"=\"deu\"\n");
    EXPECT_EQ(VrCtRegistryInfo::IsInstalledLanguageEnglish(), first);
}

}  // namespace
}  // namespace content
