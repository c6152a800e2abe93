#pragma once

// A view role of which a screen plays the whole and a terminal only the part it shows:
// the controller asks the part always, and the whole only when there is one.
template <typename Part, typename Whole>
class SplitViewRole
{
public:
    void setWhole(Whole *ui)
    {
        m_part = ui;
        m_whole = ui;
    }
    void setPart(Part *ui)
    {
        m_part = ui;
        m_whole = nullptr;
    }
    Part *operator->() const { return m_part; }
    Part *part() const { return m_part; }
    // Null when the view plays only the part.
    Whole *whole() const { return m_whole; }

private:
    Part *m_part = nullptr;
    Whole *m_whole = nullptr;
};
