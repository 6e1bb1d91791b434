/*
 * Checks a read-only view over a dictionary that someone else owns and may go on changing.
 * Compile-time checks prove that the view type itself offers no changing operation, while run-time
 * tests call those operations through the general interface and expect a refusal. Reads are
 * forwarded, so later changes to the wrapped map show up in the view. The typed tests run once
 * over an ordered and once over a hashed map, and so can't rely on a fixed order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/ReadOnlyDictionary.h"

using Corvane::IDictionary;
using Corvane::NotSupportedException;
using Corvane::ReadOnlyDictionary;

namespace {

// True only if every changing operation compiles, which shows that the calls listed here are
// spelled correctly for the interface.
template <class D>
concept CanChange = requires(D& d, const typename D::Pair& pair) {
    d.Add(1, "x");
    d.Add(pair);
    d.SetItem(1, "x");
    d.Remove(1);
    d.Remove(pair);
    d.Clear();
};

// True if even one changing operation compiles. Negating CanChange would not do for the views, as
// it would also hold for a type that lacked just one of them.
template <class D>
concept CanChangeAny = requires(D& d, const typename D::Pair& pair) {
    d.Add(1, "x");
}
|| requires(D& d, const typename D::Pair& pair) {
    d.Add(pair);
}
|| requires(D& d) {
    d.SetItem(1, "x");
}
|| requires(D& d) {
    d.Remove(1);
}
|| requires(D& d, const typename D::Pair& pair) {
    d.Remove(pair);
}
|| requires(D& d) {
    d.Clear();
};

using OrderedView = ReadOnlyDictionary<int, std::string, std::map<int, std::string>>;
using HashedView = ReadOnlyDictionary<int, std::string>;

// The changing operations exist only behind the interface.
static_assert(CanChange<IDictionary<int, std::string>>);
static_assert(!CanChangeAny<OrderedView>);
static_assert(!CanChangeAny<HashedView>);

template <class Map>
struct ReadOnlyDictionaryTest : ::testing::Test {
    // Must stay declared before view, which is built from it and keeps reading it.
    Map wrapped{{1, "one"}, {2, "two"}};
    ReadOnlyDictionary<int, std::string, Map> view{wrapped};
};

using Maps = ::testing::Types<std::map<int, std::string>, std::unordered_map<int, std::string>>;
TYPED_TEST_SUITE(ReadOnlyDictionaryTest, Maps);

}  // namespace

TYPED_TEST(ReadOnlyDictionaryTest, EveryChangeThroughTheInterfaceIsRefusedAndChangesNothing) {
    // The calls below compile only through the interface, because the view type hides them.
    IDictionary<int, std::string>& dictionary = this->view;
    using Change = std::function<void(IDictionary<int, std::string>&)>;
    const std::pair<const char*, Change> changes[] = {
        {"Add new key", [](auto& d) { d.Add(3, "three"); }},
        {"Add existing key", [](auto& d) { d.Add(1, "uno"); }},
        {"Add pair",
         [](auto& d) {
             d.Add({3, "three"});
         }},
        {"indexer write", [](auto& d) { d.SetItem(1, "uno"); }},
        {"Remove key", [](auto& d) { d.Remove(1); }},
        {"Remove pair",
         [](auto& d) {
             d.Remove({1, "one"});
         }},
        {"Clear", [](auto& d) { d.Clear(); }},
    };
    // A full copy, so that a changed value is noticed even when the count stays at two.
    const TypeParam before = this->wrapped;
    for (const auto& [name, change] : changes) {
        // Caught by hand so that the message can be checked along with the type; a missing
        // exception is recorded and the loop goes on.
        try {
            change(dictionary);
            ADD_FAILURE() << name << " was not refused";
        } catch (const NotSupportedException& e) {
            EXPECT_STREQ(e.what(), "This dictionary is read-only") << name;
        }
        EXPECT_EQ(dictionary.Count(), 2u) << name;
        EXPECT_EQ(this->wrapped, before) << name;
    }
    EXPECT_TRUE(dictionary.IsReadOnly());
}

TYPED_TEST(ReadOnlyDictionaryTest, ReadsForwardToTheWrappedDictionaryAsItChanges) {
    EXPECT_EQ(this->view[1], "one");
    // A missing key throws and is not inserted, unlike the index operator of the standard maps.
    EXPECT_THROW(this->view[3], std::out_of_range);
    EXPECT_FALSE(this->view.ContainsKey(3));

    this->wrapped[3] = "three";
    this->wrapped[1] = "uno";

    EXPECT_TRUE(this->view.ContainsKey(3));
    EXPECT_EQ(this->view[3], "three");
    EXPECT_EQ(this->view[1], "uno");
    EXPECT_EQ(this->view.Count(), 3u);
    std::string found;
    EXPECT_TRUE(this->view.TryGetValue(3, found));
    EXPECT_EQ(found, "three");
    EXPECT_FALSE(this->view.TryGetValue(4, found));
    // A failed lookup clears the output, which still held "three" from the call before.
    EXPECT_EQ(found, "");
    EXPECT_TRUE(this->view.Contains({1, "uno"}));
    // Both key and value must match: key 1 exists, but its value is now "uno".
    EXPECT_FALSE(this->view.Contains({1, "one"}));
    // An absent key must not pass for one with an empty value.
    EXPECT_FALSE(this->view.Contains({4, ""}));

    // Collecting into an ordered map makes the comparison independent of the hashed map's order.
    std::map<int, std::string> seen(this->view.begin(), this->view.end());
    EXPECT_EQ(seen, (std::map<int, std::string>{{1, "uno"}, {2, "two"}, {3, "three"}}));
    // Begin and end come from separate calls, so both calls must give iterators into the same
    // sequence.
    std::vector<int> keys(this->view.Keys().begin(), this->view.Keys().end());
    std::vector<std::string> values(this->view.Values().begin(), this->view.Values().end());
    ASSERT_EQ(keys.size(), 3u);
    ASSERT_EQ(values.size(), 3u);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(seen.at(keys[i]), values[i]);  // keys and values walk in the same order
    }
}

TEST(ReadOnlyDictionaryCopyTest, CopiesInOrderAtTheIndexAndRefusesWhatDoesNotFit) {
    std::map<int, std::string> wrapped{{1, "one"}, {2, "two"}};
    OrderedView view(wrapped);
    std::vector<std::pair<int, std::string>> array(4, {0, "-"});

    // Two entries in four slots fit at index 0, 1 or 2; from index 1 they fill the middle and
    // leave both ends alone.
    view.CopyTo(array, 1);
    EXPECT_EQ(array, (std::vector<std::pair<int, std::string>>{
                         {0, "-"}, {1, "one"}, {2, "two"}, {0, "-"}}));

    const auto untouched = array;
    // Index 3 lies inside the array but leaves one slot for two entries, hence another exception
    // than for -1 and 5, which lie outside. Nothing is written before the check fails.
    EXPECT_THROW(view.CopyTo(array, 3), std::invalid_argument);
    EXPECT_THROW(view.CopyTo(array, -1), std::out_of_range);
    EXPECT_THROW(view.CopyTo(array, 5), std::out_of_range);
    EXPECT_EQ(array, untouched);

    std::map<int, std::string> none;
    OrderedView empty(none);
    empty.CopyTo(array, 4);  // nothing to copy, right at the end
    EXPECT_EQ(array, untouched);
}
