// Tables of group codes and the fields their values are stored in, for the many groups of
// entities, table entries and objects that are read into a field as they are.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace drawing::detail {

template <class T>
struct GroupField {
    int code;
    std::variant<std::u16string T::*, double T::*, int T::*> field;
};

// Stores the current group's value in the field the table names for its code; false when the
// table has no such code. `values` reads the current group: Text(), Real() and Int(), each
// checking the value.
template <class T, size_t N, class Values>
bool StoreField(const GroupField<T> (&table)[N], int code, T& target, Values& values) {
    for (const GroupField<T>& f : table) {
        if (f.code != code) {
            continue;
        }
        if (auto text = std::get_if<std::u16string T::*>(&f.field)) {
            target.** text = values.Text();
        } else if (auto real = std::get_if<double T::*>(&f.field)) {
            target.** real = values.Real();
        } else {
            target.*std::get<int T::*>(f.field) = values.Int();
        }
        return true;
    }
    return false;
}

}  // namespace drawing::detail
