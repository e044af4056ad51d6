#pragma once

#include "dictionaryfile.h"
#include "platform/panelkit.h"
#include "text/featurecontext.h"

class ChangeLabel;
class QListWidget;
class QPushButton;

namespace dictionary {

// The dictionary panel `frmd`: the word list and, for the chosen word, its definition and a
// verse that uses it. Each opening and each lookup goes by the file as it is on disk now.
class DictionaryPanel final : public FeaturePanel
{
    Q_OBJECT
public:
    DictionaryPanel(const text::FeatureContext &context, QWidget *parent);

    bool prepare(bool fromButton) override;

private:
    void lookupCurrent();

    text::FeatureContext m_context;
    Dictionary m_dictionary;
    QListWidget *lstd = nullptr;
    ChangeLabel *dwd = nullptr;
    ChangeLabel *ddf = nullptr;
    ChangeLabel *dex = nullptr;
    ChangeLabel *dwd2 = nullptr;
    ChangeLabel *ddf2 = nullptr;
    ChangeLabel *dex2 = nullptr;
    QPushButton *Command19 = nullptr;
};

} // namespace dictionary
