// Sorted inserts (TVI_SORT) find their place by halves among children kept in order; the
// place must be the one a walk over the siblings gives: before the first sibling that sorts
// after the new text, so after equal ones, and wherever the siblings were put otherwise.
// Each test keeps a model of the children ordered by that walk and compares after every step.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "locale/collation.h"
#include "tree_test_support.h"

namespace controls::testing {
namespace {

// Sets LC_ALL for one test and puts the previous value back.
class ScopedCollation {
public:
    explicit ScopedCollation(const char* locale) {
        if (const char* old = getenv("LC_ALL"))
            m_saved = old;
        Set(locale);
    }
    ~ScopedCollation() {
        if (m_saved)
            setenv("LC_ALL", m_saved->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    void Set(const char* locale) { setenv("LC_ALL", locale, 1); }

private:
    std::optional<std::string> m_saved;
};

struct Child {
    std::u16string text;
    LPARAM param;
};

class TreeSortedInsertTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        MakeTree();
    }

    // Inserts into the tree and into the model, as the walk places a sorted insert.
    HTREEITEM Add(const std::u16string& text, HTREEITEM after = TVI_SORT) {
        const LPARAM param = m_next++;
        HTREEITEM item = Insert(TVI_ROOT, text, after, param);
        EXPECT_NE(item, nullptr);
        std::size_t at = m_model.size();
        if (after == TVI_FIRST) {
            at = 0;
        } else if (after == TVI_SORT) {
            for (std::size_t i = 0; i < m_model.size(); ++i) {
                if (lstrcmpiW(text.c_str(), m_model[i].text.c_str()) < 0) {
                    at = i;
                    break;
                }
            }
        }
        m_model.insert(m_model.begin() + static_cast<std::ptrdiff_t>(at), Child{text, param});
        return item;
    }

    HTREEITEM At(std::size_t index) {
        HTREEITEM item = TreeView_GetRoot(Tree());
        for (std::size_t i = 0; i < index && item; ++i)
            item = TreeView_GetNextSibling(Tree(), item);
        return item;
    }

    void Remove(std::size_t index) {
        ASSERT_TRUE(TreeView_DeleteItem(Tree(), At(index)));
        m_model.erase(m_model.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void Rename(std::size_t index, const std::u16string& text) {
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = At(index);
        item.pszText = const_cast<LPWSTR>(text.c_str());
        ASSERT_TRUE(TreeView_SetItem(Tree(), &item));
        m_model[index].text = text;
    }

    // The children's labels and data in the tree against the model's.
    void ExpectModel(const std::string& step) {
        std::vector<std::pair<std::u16string, LPARAM>> tree;
        for (HTREEITEM c = TreeView_GetRoot(Tree()); c; c = TreeView_GetNextSibling(Tree(), c)) {
            TVITEMW item{};
            item.mask = TVIF_PARAM;
            item.hItem = c;
            TreeView_GetItem(Tree(), &item);
            tree.emplace_back(Text(c), item.lParam);
        }
        std::vector<std::pair<std::u16string, LPARAM>> model;
        for (const Child& child : m_model)
            model.emplace_back(child.text, child.param);
        ASSERT_EQ(tree, model) << step;
    }

    std::vector<Child> m_model;
    LPARAM m_next = 1;
};

// Ties under case and accents, letters the locale places, digits and punctuation.
const std::vector<std::u16string> kNames = {
    u"Zebra",  u"äpfel",   u"Äpfel", u"apfel",  u"APFEL", u"Birne",  u"birne",  u"Öl",
    u"Ol",     u"ol",      u"zebra", u"file10", u"file2", u"file-1", u"file_1", u"",
    u"Straße", u"strasse", u"Åsa",   u"Asa",    u"élan",  u"Elan",   u"élan",   u"zz",
    u"Zebra",  u"a b",     u"ab",    u"a-b",    u"ÄPFEL", u"Birne",  u"Zürich", u"Zurich"};

TEST_F(TreeSortedInsertTest, SortedInsertsGoWhereTheWalkPutsThemUnderEachLocale) {
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8", "sv_SE.UTF-8"}) {
        ScopedCollation collation(locale);
        TreeView_DeleteAllItems(Tree());
        m_model.clear();
        for (const std::u16string& name : kNames) {
            Add(name);
            ExpectModel(std::string(locale) + " after " + base::Utf16ToUtf8(name));
        }
        // Everything in again, in reverse: each tie goes after the equal ones already there.
        for (auto it = kNames.rbegin(); it != kNames.rend(); ++it)
            Add(*it);
        ExpectModel(std::string(locale) + " twice");
    }
}

TEST_F(TreeSortedInsertTest, SortedInsertsAmongSiblingsInAnotherOrderWalkThem) {
    ScopedCollation collation("en_US.UTF-8");
    Add(u"delta", TVI_LAST);
    Add(u"alpha", TVI_LAST);
    Add(u"charlie", TVI_FIRST);
    for (const char16_t* name : {u"bravo", u"echo", u"Alpha", u"a", u"zulu"}) {
        Add(name);
        ExpectModel("among unsorted, " + base::Utf16ToUtf8(name));
    }
}

TEST_F(TreeSortedInsertTest, RenamesSortsAndDeletionsKeepTheWalksPlace) {
    ScopedCollation collation("en_US.UTF-8");
    std::mt19937 random(20261223);
    for (int step = 0; step < 600; ++step) {
        const std::u16string& name = kNames[random() % kNames.size()];
        const unsigned action = random() % 20;
        const std::string label = "step " + std::to_string(step);
        if (action < 12 || m_model.empty()) {
            Add(name);
        } else if (action < 14) {
            Add(name, action == 12 ? TVI_LAST : TVI_FIRST);
        } else if (action < 17) {
            Remove(random() % m_model.size());
        } else if (action < 19) {
            Rename(random() % m_model.size(), name);
        } else {
            // The control's own sort by label, stable: the children are in order after it.
            ASSERT_TRUE(TreeView_SortChildren(Tree(), TVI_ROOT, FALSE));
            std::stable_sort(m_model.begin(), m_model.end(), [](const Child& a, const Child& b) {
                return lstrcmpiW(a.text.c_str(), b.text.c_str()) < 0;
            });
        }
        ExpectModel(label);
    }
}

TEST_F(TreeSortedInsertTest, ChildrenOrderedUnderOneLocaleAreWalkedUnderAnother) {
    ScopedCollation collation("de_DE.UTF-8");
    for (const char16_t* name : {u"Zebra", u"Äpfel", u"Birne", u"Öl", u"Ost"})
        Add(name);
    ExpectModel("German");
    // Swedish sorts Ä and Ö after Z: the German order is not in order any more, and each
    // insert goes where the walk under Swedish puts it.
    collation.Set("sv_SE.UTF-8");
    for (const char16_t* name : {u"Zz", u"Äng", u"Aa", u"Ö", u"Ya"}) {
        Add(name);
        ExpectModel("Swedish, " + base::Utf16ToUtf8(name));
    }
}

}  // namespace
}  // namespace controls::testing
