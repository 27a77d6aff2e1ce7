// The core keyword handlers: date parts, colours and the statistics of number
// arrays.
#include "language/KeywordHandlers.h"

#include <algorithm>
#include <cmath>

#include "language/EvalHelpers.h"
#include "language/TextUtils.h"
#include "platform/IntMath.h"
#include "platform/OleDate.h"

namespace {

// Answers date-part, colour and number-array words for the keyword table. Each handler takes its
// receiver from operand 0, returns false when there is none, and otherwise writes the result into
// the member token itself. Where one handler serves several words, the id in m_value picks the
// result. Sum, Avg and StdDev share AnsweredNumbers, which flattens the receiver and drops NR,
// while EvaluateMinMax does its own filtering since it must also keep each value's place.
double DatePart(int id, double date) {
    UDATE fields;
    // A date that cannot be converted gives -1, which differs from the 0 of an id without a case.
    if (!VarUdateFromDate(date, 0, &fields)) return -1;
    switch (id) {
    case DP_Month: return fields.st.wMonth;
    case DP_Year: return fields.st.wYear;
    case DP_Day: return fields.st.wDay;
    case DP_Hour: return fields.st.wHour;
    case DP_Minute: return fields.st.wMinute;
    case DP_Second: return fields.st.wSecond;
    // wDayOfWeek counts from 0 for Sunday, so Sunday becomes 1 and Saturday 7; wDayOfYear already
    // starts at 1.
    case PR_DayOfWeek: return fields.st.wDayOfWeek + 1;
    case PR_DayOfYear: return fields.wDayOfYear;
    default: return 0;
    }
}

// The numbers of the receiver and its elements that are not NR.
bool AnsweredNumbers(const CToken* member, const CodeVector& code, std::vector<double>* out) {
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    if (!receiver) return false;
    std::vector<double> all;
    receiver->FlattenNumbers(&all);
    out->clear();
    for (double v : all)
        if (v != NR) out->push_back(v);
    return true;
}

// Red, green, blue and alpha of a colour text; false when it is none.
bool ReadColour(CString text, int rgb[3], double* alpha) {
    text.Trim();
    if (text.IsEmpty()) return false;
    if (text[0] == u'#') {
        CString hex = text.Mid(1);
        // Short texts are padded with zeros on the left: "#FF" lacks four digits and is read as
        // 0000FF, a pure blue.
        if (hex.GetLength() < 6) hex = FormatText(u"%0*d%s", 6 - hex.GetLength(), 0, hex);
        // The channels sit at offsets 0, 2 and 4. Digits past the sixth are ignored, so an
        // eight-digit text still gets alpha 1.
        for (int i = 0; i < 3; ++i) rgb[i] = HexToInt(hex.Mid(2 * i, 2)) & 0xFF;
        *alpha = 1;
        return true;
    }
    std::vector<double> numbers;
    SplitToDoubleVector(text, u',', &numbers);
    if (numbers.size() < 3) return false;
    for (int i = 0; i < 3; ++i) {
        // The range is tested before conversion to an integer, so 255.4 is refused and not brought
        // down to 255.
        if (numbers[i] < 0 || numbers[i] > 255) return false;
        rgb[i] = DoubleToInt32(numbers[i]);
    }
    *alpha = numbers.size() > 3 ? numbers[3] : 1;
    return true;
}

} // namespace

bool EvaluateDatePart(CTazmoLanguage*, CToken* member, CodeVector& code, int*) {
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    if (!receiver) return false;
    CTazmoLanguage::SetNumber(member, DatePart(DoubleToInt32(member->m_value), receiver->m_number));
    return true;
}

bool EvaluateColour(CTazmoLanguage*, CToken* member, CodeVector& code, int*) {
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    if (!receiver) return false;
    int rgb[3];
    double alpha;
    CString result;
    // When the text is no colour, rgb and alpha stay unset and must not be read; the member then
    // becomes an empty text and the handler still returns true.
    if (ReadColour(receiver->m_text, rgb, &alpha)) {
        switch (DoubleToInt32(member->m_value)) {
        case MT_ToRGB: result = FormatText(u"%d,%d,%d", rgb[0], rgb[1], rgb[2]); break;
        case MT_ToRGBA: result = FormatText(u"%d,%d,%d,%g", rgb[0], rgb[1], rgb[2], alpha); break;
        case MT_ToHexa: result = FormatText(u"#%02x%02x%02x", rgb[0], rgb[1], rgb[2]); break;
        default: break;
        }
    }
    member->Clear();
    member->SetString(result);
    return true;
}

double Total(const std::vector<double>& numbers) {
    double sum = 0;
    for (double v : numbers) sum += v;
    return sum;
}

bool Sum(CTazmoLanguage*, CToken* member, CodeVector& code, int*) {
    std::vector<double> numbers;
    if (!AnsweredNumbers(member, code, &numbers)) return false;
    // With no answered number the total is 0, not NR.
    CTazmoLanguage::SetNumber(member, Total(numbers));
    return true;
}

bool Avg(CTazmoLanguage*, CToken* member, CodeVector& code, int*) {
    std::vector<double> numbers;
    if (!AnsweredNumbers(member, code, &numbers)) return false;
    // The divisor counts answered numbers only: 4, NR, 6 gives 10 / 2 = 5. The empty case is split
    // off to avoid 0 / 0.
    CTazmoLanguage::SetNumber(member, numbers.empty() ? 0 : Total(numbers) / static_cast<double>(numbers.size()));
    return true;
}

bool StdDev(CTazmoLanguage*, CToken* member, CodeVector& code, int*) {
    std::vector<double> numbers;
    if (!AnsweredNumbers(member, code, &numbers)) return false;
    double result = 0;
    if (!numbers.empty()) {
        // One pass is enough, as the variance is the mean of the squares less the square of the
        // mean: for 2 and 4 that is 20 / 2 - 9 = 1.
        double sum = 0, squares = 0;
        for (double v : numbers) {
            sum += v;
            squares += v * v;
        }
        const double count = static_cast<double>(numbers.size());
        const double mean = sum / count;
        // Rounding can leave equal values a tiny negative variance: that is 0, not NaN.
        const double variance = squares / count - mean * mean;
        result = variance < 0 ? 0 : std::sqrt(variance);
    }
    CTazmoLanguage::SetNumber(member, result);
    return true;
}

bool EvaluateMinMax(CTazmoLanguage*, CToken* member, CodeVector& code, int*) {
    const CToken* receiver = CTazmoLanguage::GetOperand(code, member, 0);
    if (!receiver) return false;
    std::vector<double> all;
    receiver->GetNumberVector(&all);
    std::vector<double> values;
    std::vector<int> positions;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == NR) continue;
        values.push_back(all[i]);
        // Places are 1-based and count the NR elements too: NR, 5, 3 gives values 5, 3 with
        // positions 2, 3.
        positions.push_back(static_cast<int>(i) + 1);
    }
    int n = 1;
    if (member->m_operands.GetSize() > 1) {
        const CToken* order = CTazmoLanguage::GetOperand(code, member, 1);
        if (order) n = DoubleToInt32(order->m_number);
    }
    // A missing, zero or negative rank means the first.
    if (n <= 0) n = 1;
    // The picks below need the values ascending and each position still paired with its value: 5,
    // 3 with 2, 3 becomes 3, 5 with 3, 2.
    SortWithIndices(values, positions);

    double result = NR;
    const size_t count = values.size();
    // A rank beyond the answered numbers, or an empty array, leaves NR. The test also keeps the
    // unsigned subtraction for high from wrapping.
    if (static_cast<size_t>(n) <= count) {
        const size_t low = static_cast<size_t>(n) - 1;
        const size_t high = count - static_cast<size_t>(n);
        switch (DoubleToInt32(member->m_value)) {
        case MT_Min: result = values[low]; break;
        case MT_Max: result = values[high]; break;
        case MT_IndexOfMin: result = positions[low]; break;
        case MT_IndexOfMax: result = positions[high]; break;
        default: break;
        }
    }
    CTazmoLanguage::SetNumber(member, result);
    return true;
}
