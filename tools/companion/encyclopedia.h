// The encyclopedia: the ships, the putting together of the Stasis device and
// the Nova bomb, the enemies, the story and the planetary bases on five pages;
// it opens the map viewer, the sprite viewer and the race sheets, and plays
// its own music.
#pragma once

#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <string>

#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/media_player.h"

namespace companion {

struct TShipInfo {
    QString Class, Tonnage, Crew, Weapons, Devices, Decks, ShipType;
    std::string Map1, Map2, Map3;  // below SPAM, with a leading backslash
    QString Description;
};

struct TEnemyInfo {
    uint8_t Race = 0;  // 1 empire, 2 pirates, 3 vargs, 4 Dark Beings
    std::string Picture;
    QString Name;
    std::string Sprite;
    uint8_t Rank = 0;  // 1..4
    QString Description;
};

constexpr int kShipCount = 14;
constexpr int kEnemyCount = 20;
constexpr int kStasisParts = 6;
constexpr int kNovaParts = 4;

extern std::array<TShipInfo, kShipCount> ShipTable;
extern std::array<TEnemyInfo, kEnemyCount + 1> EnemyTable;  // 1..20; 0 stays empty
extern int ShipIndex;
extern int EnemyIndex;  // 0 until the first enemy button press of the run
extern int StasisStep;
extern int NovaStep;
extern int RaceSheetPage;

void FillShipTable();
void FillEnemyTable();
std::string ShipPictureName(int ship);
QString ShipTitle(int ship);
QColor ShipLabelColor(int ship);

// The planetary bases of the bases page: system, race (1..3), the part hidden
// there, and the map's prefix and number.
struct TBaseInfo {
    const char* System;
    int Race;
    const char* Part;
    const char* Prefix;
    int Number;
};
extern const std::array<TBaseInfo, 18> BaseTable;

// The texts of the encyclopedia's memos.
QString ShipDescription(int ship);
QString EnemyDescription(int enemy);
QString StasisInfo();
QString NovaInfo();
QString FirstEnemyDesignText();
QStringList StoryLines();
QString RaceInfo(int race);

class TForm4 : public vcl::TModalForm {
public:
    explicit TForm4(QWidget* owner);
    ~TForm4() override;

    QTabWidget* PageControl1;
    vcl::TBitBtn* BitBtn1;  // close
    vcl::TMediaPlayer* MediaPlayer1;

    // Ships.
    vcl::TImage* Image1;
    vcl::TBitBtn* BitBtn2;  // previous
    vcl::TBitBtn* BitBtn3;  // next
    QLabel* Label1;
    vcl::TMemo* Memo1;
    vcl::TBitBtn* BitBtn24;  // map 1 of the Dark Beings' ship
    vcl::TBitBtn* BitBtn22;  // the map
    vcl::TBitBtn* BitBtn23;  // map 3

    // Stasis and Nova.
    QToolButton* SpeedButton1;  // add a Stasis part
    QToolButton* SpeedButton2;  // remove one
    vcl::TImage* Image2;
    QLabel* Label3;
    QLabel* Label30;
    QLabel* Label31;
    QLabel* Label38;
    vcl::TMemo* Memo2;
    QToolButton* SpeedButton4;  // add a Nova part
    QToolButton* SpeedButton3;  // remove one
    vcl::TImage* Image3;
    QLabel* Label5;
    QLabel* Label33;
    QLabel* Label32;
    vcl::TMemo* Memo3;

    // Enemies.
    vcl::TImage* Image4;
    QToolButton* SpeedButton5;  // previous
    QToolButton* SpeedButton6;  // next
    QToolButton* SpeedButton7;  // the sprite viewer
    QLabel* Label26;
    vcl::TMemo* Memo5;
    vcl::TPanel* Panel39;  // race
    vcl::TPanel* Panel40;  // rank

    // Story and bases.
    vcl::TMemo* Memo4;
    std::array<vcl::TPanel*, 18> BaseRacePanels;
    std::array<vcl::TPanel*, 18> BasePartPanels;
    std::array<vcl::TBitBtn*, 18> BaseMapButtons;

    void ShowShip();
    void ShowShipInfo();
    void OpenShipMap(const std::string& map);
    void OpenBaseMap(const char* prefix, const char* word, int number);
    void ShowEnemy();
    void ShowEnemyRace(int race);
    void ShowEnemyRank(int rank);
    void ShowRaceSheet(int race);

    void BitBtn2Click();
    void BitBtn3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();

protected:
    void FormActivate() override;
    void done(int result) override;

private:
    void BuildShipsPage(QWidget* page);
    void BuildAssemblyPage(QWidget* page);
    void BuildEnemiesPage(QWidget* page);
    void BuildBasesPage(QWidget* page);
    void MediaPlayer1Notify();
};

}  // namespace companion
