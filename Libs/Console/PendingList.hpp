#ifndef ZN_CONSOLE_PENDING_LIST_HPP
#define ZN_CONSOLE_PENDING_LIST_HPP

#include "ConsoleInterpreter.hpp"
#include "Core/Templates/Array.hpp"

namespace zn::PendingList
{
    // Records constructed before the interpreter exists wait in a list; once the list is handed
    // over, its only element is a NULL marker and new records register at once. The list itself
    // is a function-local static of the record's source, so it exists before the first record.

    template<class RecordT> bool IsHandedOver(const ArrayT<RecordT*>& List)
    {
        return List.Size() > 0 && List[0] == nullptr;
    }

    template<class RecordT> void Add(ArrayT<RecordT*>& List, RecordT* Record)
    {
        if (!IsHandedOver(List)) { List.PushBack(Record); return; }

        // Between the interpreter's end and the program's, records stay unregistered.
        if (ConsoleInterpreter) ConsoleInterpreter->Register(Record);
    }

    // A record destroyed before the hand-over must not leave a dangling pointer behind.
    template<class RecordT> void Remove(ArrayT<RecordT*>& List, RecordT* Record)
    {
        if (IsHandedOver(List)) return;

        for (unsigned long i = 0; i < List.Size(); i++)
            if (List[i] == Record) { List.RemoveAtAndKeepOrder(i); return; }
    }

    template<class RecordT> void HandOver(ArrayT<RecordT*>& List)
    {
        if (IsHandedOver(List) || ConsoleInterpreter == nullptr) return;

        for (unsigned long i = 0; i < List.Size(); i++) ConsoleInterpreter->Register(List[i]);

        List.Clear();
        List.PushBack(nullptr);
    }
}

#endif
