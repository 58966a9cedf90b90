// Records the boxes the tool shows instead of showing them.
#pragma once

#include <QString>
#include <vector>

#include "vcl/messages.h"

struct MessageRecorder : vcl::MessageService {
    struct Box {
        QString text;
        vcl::MsgKind kind;
    };
    std::vector<Box> boxes;
    vcl::MessageService* old;

    MessageRecorder() : old(vcl::SetMessageService(this)) {}
    ~MessageRecorder() override { vcl::SetMessageService(old); }
    void Show(QWidget*, const QString& text, vcl::MsgKind kind) override { boxes.push_back({text, kind}); }
};
