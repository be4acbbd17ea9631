/*
 * Exercises the array, list and map collections through their MFC-style interface, without any
 * window or application. The tests concentrate on what callers rely on: indexes after insertion
 * and growth, positions that outlive other removals, and map entries that survive a change of
 * table size. Each test builds on the contents left by its earlier steps, so the expected counts
 * depend on the order of the statements.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/arrays.h"
#include "framework/lists.h"
#include "framework/maps.h"

namespace {

TEST(FwCoreArrayTest, AddInsertRemoveAndGrow) {
    CStringArray names;
    EXPECT_TRUE(names.IsEmpty());
    EXPECT_EQ(names.Add(u"b"), 0);
    EXPECT_EQ(names.Add(CString(u"d")), 1);
    names.InsertAt(0, u"a");
    // The array holds a, b, d at this point, so index 2 puts c before d.
    names.InsertAt(2, u"c");
    ASSERT_EQ(names.GetSize(), 4);
    EXPECT_EQ(names[0], u"a");
    EXPECT_EQ(names.GetAt(2), u"c");
    EXPECT_EQ(names.GetUpperBound(), 3);
    // Removes two elements from index 1, b and c, leaving a and d.
    names.RemoveAt(1, 2);
    EXPECT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[1], u"d");
    // Index 4 lies beyond the size of 2, so the array grows to 5 and the gap at 2 and 3 is filled
    // with empty strings.
    names.SetAtGrow(4, u"e");
    EXPECT_EQ(names.GetSize(), 5);
    EXPECT_TRUE(names[3].IsEmpty());
    names[3] = u"x";
    EXPECT_EQ(names.ElementAt(3), u"x");

    CPtrArray pointers;
    int a = 1;
    pointers.Add(&a);
    EXPECT_EQ(pointers[0], &a);
    CArray<int> numbers;
    numbers.SetSize(3);
    numbers[2] = 9;
    CArray<int> copy;
    copy.Copy(numbers);
    // Append answers the index of the first added element, here the old size 3. The 9 at index 2
    // of the source therefore lands at 5.
    EXPECT_EQ(copy.Append(numbers), 3);
    EXPECT_EQ(copy.GetSize(), 6);
    EXPECT_EQ(copy[5], 9);
}

TEST(FwCoreListTest, PositionsIterateBothWaysAndSurviveOtherRemovals) {
    CStringList list;
    list.AddTail(u"two");
    list.AddHead(u"one");
    POSITION three = list.AddTail(u"three");
    list.InsertBefore(three, u"two and a half");
    list.InsertAfter(three, u"four");
    ASSERT_EQ(list.GetCount(), 5);

    std::vector<std::u16string> forward;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext returns the element at pos and then advances pos, which becomes null after the
        // last element and ends the loop.
        forward.push_back(list.GetNext(pos).str());
    }
    EXPECT_EQ(forward,
              (std::vector<std::u16string>{u"one", u"two", u"two and a half", u"three", u"four"}));
    std::vector<std::u16string> backward;
    for (POSITION pos = list.GetTailPosition(); pos;) {
        backward.push_back(list.GetPrev(pos).str());
    }
    EXPECT_EQ(backward.front(), u"four");
    EXPECT_EQ(backward.back(), u"one");

    list.RemoveAt(list.Find(u"two and a half"));
    EXPECT_EQ(list.GetAt(three), u"three");  // other positions stay valid
    EXPECT_EQ(list.Find(u"two and a half"), nullptr);
    EXPECT_EQ(list.Find(u"Three"), nullptr);  // compared with letter case
    EXPECT_EQ(list.FindIndex(1), list.Find(u"two"));
    EXPECT_EQ(list.FindIndex(9), nullptr);
    EXPECT_EQ(list.RemoveHead(), u"one");
    EXPECT_EQ(list.RemoveTail(), u"four");
    EXPECT_EQ(list.GetHead(), u"two");
    EXPECT_EQ(list.GetTail(), u"three");
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(FwCoreMapTest, StringToPointerIsCaseSensitiveAndIteratesEveryEntryOnce) {
    CMapStringToPtr map(10);
    // The table size is set while the map is still empty. With 41 entries for 17 slots some must
    // share one, so lookups below also cover collisions.
    map.InitHashTable(17);
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    int values[40];
    for (int i = 0; i < 40; ++i) {
        CString key;
        key.Format(u"Key%d", i);
        map.SetAt(key, &values[i]);
    }
    // This differs from Key0 only in letter case, so it is a new entry: 40 plus 1 makes 41.
    map.SetAt(u"key0", &values[1]);
    EXPECT_EQ(map.GetCount(), 41);
    void* found = nullptr;
    ASSERT_TRUE(map.Lookup(u"Key7", found));
    EXPECT_EQ(found, &values[7]);
    ASSERT_TRUE(map.Lookup(u"key0", found));
    EXPECT_EQ(found, &values[1]);
    EXPECT_FALSE(map.Lookup(u"KEY7", found));
    map.SetAt(u"Key7", &values[0]);  // replaces
    EXPECT_EQ(map.GetCount(), 41);

    std::set<std::u16string> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        // The insert reports false for a key already seen. Together with the size check after the
        // loop, this proves that no entry is repeated or skipped.
        EXPECT_TRUE(seen.insert(key.str()).second) << "twice: " << key.GetLength();
    }
    EXPECT_EQ(seen.size(), 41u);

    EXPECT_TRUE(map.RemoveKey(u"Key7"));
    EXPECT_FALSE(map.RemoveKey(u"Key7"));
    EXPECT_EQ(map.GetCount(), 40);
    map.InitHashTable(5);  // rehashing keeps the entries
    ASSERT_TRUE(map.Lookup(u"Key39", found));
    EXPECT_EQ(found, &values[39]);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(FwCoreMapTest, StringToStringAndOperatorIndex) {
    CMapStringToString map;
    map[u"a"] = u"1";
    // Indexing returns a reference to the stored value, so appending changes the entry itself to
    // 12.
    map[u"a"] += u"2";
    CString value;
    ASSERT_TRUE(map.Lookup(u"a", value));
    EXPECT_EQ(value, u"12");
    // Merely reading a missing key through the operator adds it with an empty value, which is why
    // the count becomes 2.
    EXPECT_TRUE(map[u"new"].IsEmpty());
    EXPECT_EQ(map.GetCount(), 2);
    LPCWSTR stored = nullptr;
    EXPECT_TRUE(map.LookupKey(u"new", stored));
    EXPECT_EQ(CString(stored), u"new");
}

}  // namespace
