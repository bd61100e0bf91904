// The part of the class library that telvorn's units build on: the base
// object and the string list with an object beside each string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace telvorn {

// Base of every class whose objects a list may own.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// An object with a name, as the components of a form have; the exception
// handler names the component that an exception came from.
class TComponent : public TObject {
public:
    std::string Name;
};

// A list of strings, each with an object pointer. When OwnsObjects is set,
// the list destroys the objects it holds when they are replaced, deleted or
// cleared. Indexes are 0-based.
class TStringList : public TObject {
public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Get(int Index) const;
    TObject* GetObject(int Index) const;
    virtual void Put(int Index, const std::string& S);
    virtual void PutObject(int Index, TObject* AObject);
    int Add(const std::string& S);
    int AddObject(const std::string& S, TObject* AObject);
    void Insert(int Index, const std::string& S);
    virtual void Delete(int Index);
    virtual void Clear();
    void SetCapacity(int ACapacity);
    // Replaces the strings by the lines of AText: lines end at CR LF, CR or
    // LF; a line end at the very end starts no further line.
    void SetText(std::string_view AText);

    // Name-value entries "Name=Value"; names compare without regard to case.
    int IndexOfName(std::string_view AName) const;
    void SetValue(std::string_view AName, std::string_view AValue);
    std::string Value(std::string_view AName) const;

    bool OwnsObjects = false;
    char Delimiter = ',';
    char QuoteChar = '"';

protected:
    // Slot access for derived lists (no destruction of objects).
    void SetObjectSlot(int Index, TObject* AObject) { FItems.at(Index).Object = AObject; }
    void BaseClear() { FItems.clear(); }

private:
    struct TItem {
        std::string Str;
        TObject* Object = nullptr;
    };
    std::vector<TItem> FItems;
};

}  // namespace telvorn
