The kESTRiON Application System v1.oo - kESTRiON Courier Application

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
ÄÄÄ Courier Information ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
What other affiliations did you have: 
RiSC
Genesis
What type of modems do you own: ZyXEL 19.2
Will you pay for LD calls: Yes, some
Do you want to be hooked into the kESTRiON Internet mailing: Sure
Other Important Information: 
  Leading blanks kept
Calls nightly

ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ

Upload your application to The Crimson Obelisk, kESTRiON App HQ - (818) 555-0194. 

ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ
