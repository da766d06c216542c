#pragma once

#include <string>
#include <vector>

// Writes a JSON document piece by piece, two-space indented:
//   json.BeginObject(); json.Key("day"); json.Value(4); json.EndObject();
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(const std::string& key);
    void Value(const std::string& text);
    void Value(const char* text) { Value(std::string(text)); }
    void Value(int number);
    void Value(double number);
    void Value(bool flag);
    void Null();
    // A key and its value in one call: json.Field("day", 4).
    template <class V>
    void Field(const std::string& key, const V& value) {
        Key(key);
        Value(value);
    }
    const std::string& Text() const { return _text; }
    static std::string Quote(const std::string& text);

private:
    void BeforeValue();
    void NewLine();
    struct Level {
        bool IsObject = false;
        int Count = 0;
    };
    std::vector<Level> _levels;
    std::string _text;
    bool _afterKey = false;
};
