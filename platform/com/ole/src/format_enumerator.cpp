/*
 * Walks a private list of formats for IEnumFORMATETC, keeping a position that runs from 0 to the
 * list's size. CreateFormatEnumerator and Clone each build an object and add the caller's
 * reference; a clone starts where the original stands and then moves on its own.
 */
#include "format_enumerator.h"

#include <algorithm>
#include <new>

#include "com/server.h"

namespace ole::internal {
namespace {

class FormatEnumerator final : public com::Object<FormatEnumerator, IEnumFORMATETC> {
public:
    FormatEnumerator(std::vector<FORMATETC> formats, std::size_t position)
        : m_formats(std::move(formats)), m_position(position) {}

    HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
        // Without `fetched` the caller could not learn of a short read, so null is accepted only
        // for a single format.
        if (!formats || (!fetched && count != 1))
            return E_INVALIDARG;
        ULONG taken = 0;
        while (taken < count && m_position < m_formats.size())
            formats[taken++] = m_formats[m_position++];
        if (fetched)
            *fetched = taken;
        return taken == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        // The position never passes the size, so this cannot wrap. With three formats and position
        // 1, Skip(5) moves by 2 and returns S_FALSE.
        const std::size_t left = m_formats.size() - m_position;
        m_position += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_position = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumFORMATETC** clone) override {
        if (!clone)
            return E_POINTER;
        auto* copy = new (std::nothrow) FormatEnumerator(m_formats, m_position);
        *clone = copy;
        if (!copy)
            return E_OUTOFMEMORY;
        copy->AddRef();
        return S_OK;
    }

private:
    ~FormatEnumerator() override = default;

    std::vector<FORMATETC> m_formats;
    std::size_t m_position = 0;
};

}  // namespace

HRESULT CreateFormatEnumerator(std::vector<FORMATETC> formats, IEnumFORMATETC** out) {
    if (!out)
        return E_POINTER;
    auto* enumerator = new (std::nothrow) FormatEnumerator(std::move(formats), 0);
    *out = enumerator;
    if (!enumerator)
        return E_OUTOFMEMORY;
    enumerator->AddRef();
    return S_OK;
}

}  // namespace ole::internal
