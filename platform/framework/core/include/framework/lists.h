// Doubly linked lists with POSITION iteration: CList<T>, CStringList and CPtrList.
//
//   for (POSITION pos = list.GetHeadPosition(); pos;) {
//       CString& name = list.GetNext(pos);   // answers this element, moves pos on
//   }
//
// A POSITION stays valid until its element is removed. Removing the element at pos while
// iterating is done by keeping the next position first (GetNext), then RemoveAt(old).
#pragma once

#include <memory>

#include "framework/cstring.h"
#include "framework/object.h"
#include "framework/position.h"

// Keeps each element in its own heap node, linked both ways, and hands out the node's address as
// its POSITION. Adding or removing other elements therefore leaves a position valid. Every
// insertion ends in Link and single removals go through RemoveAt, which keep head, tail and count
// in step. ArgT is the type values are passed in, so a list can store CString and take LPCWSTR.
// Positions are not checked: one must come from this list and its element must still be there.
template <typename T, typename ArgT = const T&>
class CList : public CObject {
public:
    explicit CList(int block_size = 10) {}
    ~CList() override { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // The list must not be empty, as m_head is null then; the same holds for GetTail, RemoveHead
    // and RemoveTail.
    T& GetHead() { return m_head->value; }
    const T& GetHead() const { return m_head->value; }
    T& GetTail() { return m_tail->value; }
    const T& GetTail() const { return m_tail->value; }

    // On an empty list the head position is null and so is m_head, so the new node gets no
    // neighbours and becomes both head and tail.
    POSITION AddHead(ArgT value) { return InsertBefore(GetHeadPosition(), value); }
    POSITION AddTail(ArgT value) { return InsertAfter(GetTailPosition(), value); }
    void AddTail(const CList& other) {
        for (Node* node = other.m_head; node; node = node->next) {
            AddTail(node->value);
        }
    }
    T RemoveHead() {
        // Copied out first, because RemoveAt deletes the node that holds it.
        T value = m_head->value;
        RemoveAt(GetHeadPosition());
        return value;
    }
    T RemoveTail() {
        T value = m_tail->value;
        RemoveAt(GetTailPosition());
        return value;
    }
    void RemoveAll() {
        while (m_head) {
            // Read before the delete, since the link lies inside the node.
            Node* next = m_head->next;
            delete m_head;
            m_head = next;
        }
        m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return ToPosition(m_head); }
    POSITION GetTailPosition() const { return ToPosition(m_tail); }
    // Needs a non-null pos, and sets it to null after the last element, which ends the usual loop.
    T& GetNext(POSITION& pos) {
        Node* node = FromPosition(pos);
        pos = ToPosition(node->next);
        return node->value;
    }
    const T& GetNext(POSITION& pos) const {
        Node* node = FromPosition(pos);
        pos = ToPosition(node->next);
        return node->value;
    }
    T& GetPrev(POSITION& pos) {
        Node* node = FromPosition(pos);
        pos = ToPosition(node->prev);
        return node->value;
    }
    T& GetAt(POSITION pos) { return FromPosition(pos)->value; }
    const T& GetAt(POSITION pos) const { return FromPosition(pos)->value; }
    void SetAt(POSITION pos, ArgT value) { FromPosition(pos)->value = T(value); }
    // Points the neighbours past the node, or moves m_head or m_tail when it is at an end.
    // Removing B from A, B, C links A and C; removing the only node leaves both ends null.
    void RemoveAt(POSITION pos) {
        Node* node = FromPosition(pos);
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        delete node;
        --m_count;
    }
    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, ArgT value) {
        Node* next = pos ? FromPosition(pos) : m_head;
        // The node knows its neighbours from here on, but they learn of it only in Link.
        Node* node = new Node{T(value), next ? next->prev : nullptr, next};
        Link(node);
        return ToPosition(node);
    }
    POSITION InsertAfter(POSITION pos, ArgT value) {
        Node* prev = pos ? FromPosition(pos) : m_tail;
        Node* node = new Node{T(value), prev, prev ? prev->next : nullptr};
        Link(node);
        return ToPosition(node);
    }
    // The first element equal to the value after `start_after` (null: from the head).
    POSITION Find(ArgT value, POSITION start_after = nullptr) const {
        // The starting element is skipped, so passing the last match back in finds the next one.
        Node* node = start_after ? FromPosition(start_after)->next : m_head;
        for (; node; node = node->next) {
            if (node->value == value) {
                return ToPosition(node);
            }
        }
        return nullptr;
    }
    // Walks from the head, so the cost grows with index: index 2 takes two steps. An index out of
    // range gives null.
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= m_count) {
            return nullptr;
        }
        Node* node = m_head;
        while (index-- > 0) {
            node = node->next;
        }
        return ToPosition(node);
    }

private:
    struct Node {
        T value;
        Node* prev;
        Node* next;
    };
    static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* FromPosition(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    // Expects prev and next to be set already. A missing neighbour means the node is at that end,
    // so m_head or m_tail is set to it instead; for a first node both are.
    void Link(Node* node) {
        (node->prev ? node->prev->next : m_head) = node;
        (node->next ? node->next->prev : m_tail) = node;
        ++m_count;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

class CStringList : public CList<CString, LPCWSTR> {
    CONTORA_DECLARE_DYNAMIC(CStringList)
public:
    explicit CStringList(int block_size = 10) : CList(block_size) {}
};

// Stores bare pointers. Removing an element, or destroying the list, frees the node but not what
// the pointer refers to.
class CPtrList : public CList<void*, void*> {
    CONTORA_DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int block_size = 10) : CList(block_size) {}
};
