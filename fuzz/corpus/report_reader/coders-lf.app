The kESTRiON Application System v1.oo - Coders Division Application

ÄÄÄ General Information ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
Real Name: Jane Q. Public
Two Digit Abbreviation: JQ
Handle: Pixel Witch
Street Address: 12 Elm Street
City/State/Zip/Country: Springfield/IL/62701/USA
Voice Phone: (217) 555-0101
Data Phone: (217) 555-0102
Birthdate/Age: 04/07/1975, 19
ÄÄÄ Vouchers / BBS References ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
3 or more Vouchers: 
Ann Able, Bob Baker
Cy Cole
3 or more BBS References: 
The Pit (217) 555-0110
Dark Side (217) 555-0111
ÄÄÄ Coders Information ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
Have you ever coded for any other groups: 
Future Crew
Triton
How long have you been coding: 6 years
What Languages do you code in: 
Pascal, C
x86 assembler

ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ

Upload your application to The Crimson Obelisk, kESTRiON App HQ - (818) 555-0194. 

ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
